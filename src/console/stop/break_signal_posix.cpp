/*
 * Turns three signals into break requests; sa_flags stays zero, without SA_RESTART, so a blocked
 * read returns with EINTR.
 */
#include <csignal>
#include <initializer_list>

#include "console/stop/break_signal.h"

namespace {
void OnBreakSignal(int) { RequestBreak(); }
}  // namespace

void CatchBreakSignals() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}
