#include "console/stop/break_signal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t BreakFlag = 0;
}

void RequestBreak() { BreakFlag = 1; }
bool BreakRequested() { return BreakFlag != 0; }
void ClearBreakRequest() { BreakFlag = 0; }
