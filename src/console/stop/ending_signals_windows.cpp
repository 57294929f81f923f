// The ending signals on Windows: the console's control events, which come
// on a thread of their own. Ctrl-C and Ctrl-Break ask for a break; closing
// the console, logging off and shutting down ask for one on the command
// line, and in the screen run put the console back, remove the temporary
// files and end the process as the system would.
#include <windows.h>

#include "console/device.h"
#include "console/stop/break_signal.h"
#include "console/stop/ending_signals.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"

namespace {

// The system ends the process this long after a close event at the latest;
// the run has until a little before then to end by itself.
constexpr DWORD EndByItselfMillis = 4000;
// The exit status the system gives a process that a console event ends.
constexpr UINT EndedByConsoleStatus = 0xC000013A;

BreakSignals Breaks = BreakSignals::Interrupt;
bool Catching = false;
SRWLOCK Held = SRWLOCK_INIT;  // taken while the temporary files change

bool IsBreakEvent(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

[[noreturn]] void EndNow() {
  AcquireSRWLockExclusive(&Held);
  RestoreConsoleAtOnce();
  RemoveTemporaryFiles();
  TerminateProcess(GetCurrentProcess(), EndedByConsoleStatus);
  ExitProcess(EndedByConsoleStatus);  // not reached
}

BOOL WINAPI OnControlEvent(DWORD event) {
  if (IsBreakEvent(event) || Breaks == BreakSignals::InterruptTerminateHangUp) {
    RequestBreak();
    WakeFromSignal();
    if (IsBreakEvent(event)) return TRUE;
    // The run gives up its file and ends; should it not, in time, the end
    // comes from here.
    Sleep(EndByItselfMillis);
  }
  EndNow();
}

}  // namespace

void CatchEndingSignals(BreakSignals breakSignals) {
  ReleaseEndingSignals();
  OpenSignalWake();
  Breaks = breakSignals;
  Catching = SetConsoleCtrlHandler(OnControlEvent, TRUE) != 0;
}

void ReleaseEndingSignals() {
  if (Catching) SetConsoleCtrlHandler(OnControlEvent, FALSE);
  Catching = false;
}

void HoldSignals() { AcquireSRWLockExclusive(&Held); }

void LetSignalsIn() { ReleaseSRWLockExclusive(&Held); }
