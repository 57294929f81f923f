/*
 * One flag carries the break from a signal handler to the code that polls it; repeated requests
 * before a take count once.
 */
#include "console/stop/break_signal.h"

#include <csignal>

#include "console/stop/errors.h"

namespace {
volatile std::sig_atomic_t BreakFlag = 0;
}

void RequestBreak() { BreakFlag = 1; }
bool BreakRequested() { return BreakFlag != 0; }

bool TakeBreakRequest() {
  if (BreakFlag == 0) return false;
  BreakFlag = 0;
  return true;
}

void StopIfBreakRequested() {
  if (TakeBreakRequest()) throw BreakStop{};
}
