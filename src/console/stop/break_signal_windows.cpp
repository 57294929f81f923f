#include <windows.h>

#include "console/stop/break_signal.h"

namespace {
// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  RequestBreak();
  return TRUE;
}
}  // namespace

void CatchBreakSignals() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }
