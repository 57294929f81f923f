// The stop requests on Windows: Ctrl-C and Ctrl-Break (as
// SIGINT), the console closed, the user logging off or the system shutting
// down (as SIGTERM). They come through the console's control handler, on a
// thread of its own.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "console/stop/break_signal.h"
#include "console/stop/stop_signals.h"

namespace {

// The system ends the process once the handler returns from the last
// three events: the handler waits, a while, for the port to be put back.
constexpr DWORD PortBackWaitMillis = 4000;

std::atomic<int> Caught = 0;
HANDLE PortBack = nullptr;  // set once the port has been given back
bool Catching = false;

int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return SIGINT;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return SIGTERM;
    default:
      return 0;
  }
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const int signal = SignalOf(event);
  if (signal == 0) return FALSE;
  int none = 0;
  Caught.compare_exchange_strong(none, signal);
  RequestBreak();
  if (signal == SIGTERM) WaitForSingleObject(PortBack, PortBackWaitMillis);
  return TRUE;
}

}  // namespace

void CatchStopSignals() {
  if (Catching) return;
  Caught = 0;
  if (PortBack == nullptr) PortBack = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(PortBack);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  Catching = true;
}

void ReleaseStopSignals() {
  if (!Catching) return;
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  SetEvent(PortBack);
  Catching = false;
}

bool StopRequested() { return Caught != 0 || BreakRequested(); }

int CaughtStopSignal() { return Caught; }
