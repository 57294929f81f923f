// The signals that concern the terminal alone: a resize, a stop and the
// return from it. The signals that end the process are caught for both
// modes in console/stop/ending_signals.h and put the terminal back through
// RestoreConsoleAtOnce. Handlers make only async-signal-safe calls: the
// bytes they send were prepared beforehand.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <exception>

#include "console/device.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"
#include "console/terminal/terminal_device.h"

namespace {

constexpr std::array<int, 3> TerminalSignals = {SIGWINCH, SIGTSTP, SIGCONT};

struct PreviousAction {
  int signal;
  struct sigaction action;
};
std::array<PreviousAction, TerminalSignals.size()> PreviousActions{};
std::terminate_handler PreviousTerminate = nullptr;

void SetAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The signal's own action, taken now from inside its handler.
void RaiseWithDefaultAction(int signal) {
  SetAction(signal, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

void OnResize(int) {
  int savedErrno = errno;
  RedrawRequested = 1;
  WakeFromSignal();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  RedoTerminalChanges();
  RedrawRequested = 1;
  WakeFromSignal();
  errno = savedErrno;
}

// The terminal put back while stopped; made again and redrawn on return.
void OnStop(int signal) {
  int savedErrno = errno;
  UndoTerminalChanges();
  RaiseWithDefaultAction(signal);
  // Stopped here until SIGCONT.
  SetAction(signal, OnStop, 0);
  OnContinue(SIGCONT);
  errno = savedErrno;
}

void OnTerminate() {
  RestoreConsoleAtOnce();
  RemoveTemporaryFiles();
  if (PreviousTerminate != nullptr) PreviousTerminate();
  std::abort();
}

void (*HandlerFor(int signal))(int) {
  switch (signal) {
    case SIGWINCH:
      return OnResize;
    case SIGTSTP:
      return OnStop;
    default:
      return OnContinue;
  }
}

}  // namespace

void InstallTerminalSignals() {
  OpenSignalWake();
  std::size_t slot = 0;
  for (int signal : TerminalSignals) {
    PreviousActions[slot].signal = signal;
    struct sigaction action {};
    action.sa_handler = HandlerFor(signal);
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal ends a wait for a key, so it is seen at once.
    sigaction(signal, &action, &PreviousActions[slot++].action);
  }
  PreviousTerminate = std::set_terminate(OnTerminate);
}

void RemoveTerminalSignals() {
  for (const PreviousAction& previous : PreviousActions)
    if (previous.signal != 0) sigaction(previous.signal, &previous.action, nullptr);
  PreviousActions = {};
  std::set_terminate(PreviousTerminate);
}

// A CAN first: a signal may have cut an update short inside an escape
// sequence, and CAN ends it, so the terminal takes the undo as it is meant.
void RestoreConsoleAtOnce() {
  if (Terminal.open) WriteToTerminal("\030", 1);
  UndoTerminalChanges();
}
