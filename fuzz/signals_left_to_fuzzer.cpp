// Linked into every fuzz target: the fuzzer keeps its signals (its alarm
// finds hangs, its handlers crashes), which the program would otherwise
// take over for the length of each run.
#include "console/stop/signal_owner.h"

namespace {
const bool SignalsLeft = [] {
  LeaveSignalsToTheHost();
  return true;
}();
}  // namespace
