// The signals that concern the terminal. Handlers make only
// async-signal-safe calls: the bytes they send were prepared beforehand.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <exception>

#include "console/stop/break_signal.h"
#include "console/system.h"
#include "console/terminal/terminal_device.h"

namespace {

// The ends of the pipe a handler writes to, so a wait for a key ends.
int WakeRead = -1;
int WakeWrite = -1;

constexpr std::array<int, 8> FatalSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                             SIGABRT, SIGBUS, SIGFPE,  SIGILL};
constexpr std::array<int, 4> OtherSignals = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::size_t HandledCount = FatalSignals.size() + OtherSignals.size();

struct PreviousAction {
  int signal;
  struct sigaction action;
};
std::array<PreviousAction, HandledCount> PreviousActions{};
std::terminate_handler PreviousTerminate = nullptr;

void Wake() {
  if (WakeWrite < 0) return;
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(WakeWrite, &byte, 1);
}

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

// The terminal put back and no half-written file left, then the signal's
// own action: the process dies of the signal, as its parent expects to see.
void OnFatalSignal(int signal) {
  UndoTerminalChanges();
  RemoveTemporaryFiles();
  RaiseWithDefaultAction(signal);
  _exit(1);
}

void OnInterrupt(int) {
  int savedErrno = errno;
  RequestBreak();
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  int savedErrno = errno;
  RedrawRequested = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  RedoTerminalChanges();
  RedrawRequested = 1;
  Wake();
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
  UndoTerminalChanges();
  RemoveTemporaryFiles();
  if (PreviousTerminate != nullptr) PreviousTerminate();
  std::abort();
}

void (*HandlerFor(int signal))(int) {
  switch (signal) {
    case SIGINT:
      return OnInterrupt;
    case SIGWINCH:
      return OnResize;
    case SIGTSTP:
      return OnStop;
    case SIGCONT:
      return OnContinue;
    default:
      return OnFatalSignal;
  }
}

void OpenWakePipe() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  WakeRead = ends[0];
  WakeWrite = ends[1];
}

}  // namespace

void InstallTerminalSignals() {
  OpenWakePipe();
  std::size_t slot = 0;
  auto install = [&slot](int signal) {
    PreviousActions[slot].signal = signal;
    struct sigaction action {};
    action.sa_handler = HandlerFor(signal);
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal ends a wait for a key, so it is seen at once.
    sigaction(signal, &action, &PreviousActions[slot++].action);
  };
  for (int signal : FatalSignals) install(signal);
  for (int signal : OtherSignals) install(signal);
  PreviousTerminate = std::set_terminate(OnTerminate);
}

void RemoveTerminalSignals() {
  for (const PreviousAction& previous : PreviousActions)
    if (previous.signal != 0) sigaction(previous.signal, &previous.action, nullptr);
  PreviousActions = {};
  std::set_terminate(PreviousTerminate);
  if (WakeRead >= 0) close(WakeRead);
  if (WakeWrite >= 0) close(WakeWrite);
  WakeRead = WakeWrite = -1;
}

int SignalWakeDescriptor() { return WakeRead; }

void DrainSignalWakes() {
  char bytes[64];
  while (WakeRead >= 0 && read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}
