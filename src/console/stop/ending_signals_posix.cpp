// The ending signals with sigaction. Handlers make only async-signal-safe
// calls.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstddef>

#include "console/device.h"
#include "console/stop/break_signal.h"
#include "console/stop/ending_signals.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"

namespace {

// All but SIGKILL and SIGSTOP, which cannot be caught; the real-time
// signals are added when they are caught.
constexpr std::array StandardEndingSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

struct PreviousAction {
  int signal = 0;
  struct sigaction action {};
};
std::array<PreviousAction, 128> PreviousActions{};
std::size_t CaughtCount = 0;

bool IsBreakSignal(int signal, BreakSignals breakSignals) {
  if (signal == SIGINT) return true;
  return breakSignals == BreakSignals::InterruptTerminateHangUp && (signal == SIGTERM || signal == SIGHUP);
}

[[noreturn]] void EndAsTheSignalWould(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action ends the process
}

void OnEndingSignal(int signal) {
  RestoreConsoleAtOnce();
  RemoveTemporaryFiles();
  EndAsTheSignalWould(signal);
}

void OnBreakSignal(int) {
  RequestBreak();
  WakeFromSignal();
}

// The kernel sends SIGPIPE (a closed pipe) and SIGXFSZ (past the file size
// limit) to the writer itself, as from its own pid, and the write then fails
// with EPIPE or EFBIG; the same signal from anyone else is an end.
void OnWriteSignal(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
  OnEndingSignal(signal);
}

void Catch(int signal, BreakSignals breakSignals) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  if (CaughtCount == PreviousActions.size()) return;
  struct sigaction action {};
  if (IsBreakSignal(signal, breakSignals)) {
    // No SA_RESTART: a blocked call returns, and the break is looked at.
    action.sa_handler = OnBreakSignal;
    sigemptyset(&action.sa_mask);
  } else if (signal == SIGPIPE || signal == SIGXFSZ) {
    action.sa_sigaction = OnWriteSignal;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
  } else {
    // Nothing else runs while the handler cleans up.
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
  }
  if (sigaction(signal, &action, nullptr) == 0) PreviousActions[CaughtCount++] = {signal, previous};
}

}  // namespace

void CatchEndingSignals(BreakSignals breakSignals) {
  ReleaseEndingSignals();
  OpenSignalWake();
  for (int signal : StandardEndingSignals) Catch(signal, breakSignals);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, breakSignals);
}

void ReleaseEndingSignals() {
  for (std::size_t index = CaughtCount; index > 0; --index) {
    const PreviousAction& previous = PreviousActions[index - 1];
    sigaction(previous.signal, &previous.action, nullptr);
  }
  CaughtCount = 0;
}

namespace {
sigset_t MaskBeforeHold;
}

void HoldSignals() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &MaskBeforeHold);
}

void LetSignalsIn() { sigprocmask(SIG_SETMASK, &MaskBeforeHold, nullptr); }
