// The console's control events on Windows, through one control handler,
// which the system runs on a thread of its own; a crash through the
// unhandled exception filter. The stop events are Ctrl-C and Ctrl-Break (as
// SIGINT), and closing the console, logging off and shutting down (as
// SIGTERM), after which the system ends the process once the handler
// returns, or a few seconds after the event at the latest.
#include "console/stop/signal_owner_windows.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "console/stop/break_signal.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"

namespace {

// The run has until a little before the system's end to end by itself.
constexpr DWORD EndByItselfMillis = 4000;
// The exit status the system gives a process that a console event ends.
constexpr UINT EndedByConsoleStatus = 0xC000013A;

std::atomic<int> Meaning = static_cast<int>(StopMeaning::BreakOnInterrupt);
std::atomic<int> Caught = 0;
std::atomic<bool> CtrlCIsKey = false;
std::atomic<int> CtrlCKeys = 0;
int ScopeDepth = 0;
bool HandlerSet = false;
bool ControlEventsLeftToTheHost = false;
LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;
SRWLOCK Held = SRWLOCK_INIT;  // taken while the temporary files change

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

[[noreturn]] void EndNow(UINT status) {
  AcquireSRWLockExclusive(&Held);
  PutEverythingBack();
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);  // not reached
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const int signal = SignalOf(event);
  if (signal == 0) return FALSE;
  if (event == CTRL_C_EVENT && CtrlCIsKey) {
    ++CtrlCKeys;
    return TRUE;
  }
  if (signal == SIGINT || Meaning != static_cast<int>(StopMeaning::BreakOnInterrupt)) {
    int none = 0;
    Caught.compare_exchange_strong(none, signal);
    RequestBreak();
    WakeFromSignal();
    if (signal == SIGINT) return TRUE;
    // The run puts its things back and ends; should it not, in time, the
    // end comes from here.
    Sleep(EndByItselfMillis);
  }
  EndNow(EndedByConsoleStatus);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  PutEverythingBack();
  return PreviousFilter != nullptr ? PreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void CatchAll() {
  OpenSignalWake();
  if (!ControlEventsLeftToTheHost) {
    HandlerSet = SetConsoleCtrlHandler(OnControlEvent, TRUE) != 0;
    PreviousFilter = SetUnhandledExceptionFilter(OnCrash);
  }
  TakeCommonWaysOut();
}

void ReleaseAll() {
  GiveBackCommonWaysOut();
  if (!ControlEventsLeftToTheHost) SetUnhandledExceptionFilter(PreviousFilter);
  if (HandlerSet) SetConsoleCtrlHandler(OnControlEvent, FALSE);
  HandlerSet = false;
}

}  // namespace

void LeaveSignalsToTheHost() { ControlEventsLeftToTheHost = true; }

StopMeaningScope::StopMeaningScope(StopMeaning meaning)
    : previous_(static_cast<StopMeaning>(Meaning.load())) {
  if (ScopeDepth++ == 0) CatchAll();
  if (meaning == StopMeaning::StopPort) Caught = 0;
  Meaning = static_cast<int>(meaning);
}

StopMeaningScope::~StopMeaningScope() {
  Meaning = static_cast<int>(previous_);
  if (--ScopeDepth == 0) ReleaseAll();
}

bool StopRequested() { return Caught != 0 || BreakRequested(); }

int CaughtStopSignal() { return Caught; }

// Windows has no signals to end by: SIGTERM ends as a closed console does,
// any other as the C library's raise would.
void EndBySignal(int signal) {
  if (signal == SIGTERM) EndNow(EndedByConsoleStatus);
  PutEverythingBack();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(3);
}

void TakeCtrlCAsKey(bool taken) {
  CtrlCIsKey = taken;
  CtrlCKeys = 0;
}

int TakeCountedCtrlC() { return CtrlCKeys.exchange(0); }

void HoldSignals() { AcquireSRWLockExclusive(&Held); }

void LetSignalsIn() { ReleaseSRWLockExclusive(&Held); }

void LeaveSignalsToOtherThreads() {}
