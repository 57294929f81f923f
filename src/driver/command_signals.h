// The ending signals of a command-line run: SIGINT, SIGTERM and SIGHUP
// only request a break, so that the files are given up in order.
#pragma once

#include "console/stop/ending_signals.h"

// The signals are caught for the run and given back at its end.
struct EndingSignalsCaught {
  EndingSignalsCaught() { CatchEndingSignals(BreakSignals::InterruptTerminateHangUp); }
  EndingSignalsCaught(const EndingSignalsCaught&) = delete;
  EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;
  ~EndingSignalsCaught() { ReleaseEndingSignals(); }
};
