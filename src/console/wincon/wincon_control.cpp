// The console's control events and the other ways the process can end
// while the screen is shown. The control handler runs on a thread of its
// own: it only sets the break flag and an event, or puts the console back.
#include <cstdlib>
#include <exception>

#include "console/stop/break_signal.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"
#include "console/wincon/wincon_device.h"

namespace {

HANDLE WakeEvent = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;
std::terminate_handler PreviousTerminate = nullptr;

// The console put back and no half-written file left, before the process
// ends in some way the program does not choose.
void LeaveNothingBehind() {
  PutConsoleBack();
  RemoveTemporaryFiles();
}

// Ctrl-C and Ctrl-Break are the break key wherever the program is; closing
// the console (or logging off) puts it back here first, then goes on to the
// handlers installed before this one, which end the process.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    RequestBreak();
    SetEvent(WakeEvent);
    WakeFromSignal();  // for a wait on input other than the console's
    return TRUE;
  }
  LeaveNothingBehind();
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  LeaveNothingBehind();
  return PreviousFilter != nullptr ? PreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  LeaveNothingBehind();
  if (PreviousTerminate != nullptr) PreviousTerminate();
  std::abort();
}

}  // namespace

void InstallConsoleControl() {
  // One event for the life of the process: the handler may still run as
  // the device closes.
  if (WakeEvent == nullptr) WakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  PreviousFilter = SetUnhandledExceptionFilter(OnCrash);
  PreviousTerminate = std::set_terminate(OnTerminate);
}

void RemoveConsoleControl() {
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  SetUnhandledExceptionFilter(PreviousFilter);
  std::set_terminate(PreviousTerminate);
}

HANDLE BreakWakeEvent() { return WakeEvent; }

void EndOnLostConsole() {
  LeaveNothingBehind();
  ExitProcess(1);
}
