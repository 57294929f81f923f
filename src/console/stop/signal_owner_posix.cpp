// The signals on a POSIX host, with sigaction and pthread_sigmask; plain
// POSIX (the real-time signals where the host has them). Handlers make only
// async-signal-safe calls.
#include "console/stop/signal_owner_posix.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <ctime>

#include "console/stop/break_signal.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_wake.h"
#include "console/system.h"

namespace {

constexpr std::array StopSignals = {SIGINT, SIGTERM, SIGHUP};

// Every other signal whose default ends the process, but SIGKILL and
// SIGSTOP, which cannot be caught; the real-time signals are added when
// they are caught.
constexpr std::array OtherEndingSignals = {
    SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,  SIGXFSZ,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

constexpr std::array JobControlSignals = {SIGTSTP, SIGCONT, SIGWINCH};

volatile std::sig_atomic_t Meaning = static_cast<int>(StopMeaning::BreakOnInterrupt);
volatile std::sig_atomic_t Caught = 0;
int ScopeDepth = 0;
bool SignalsLeftToTheHost = false;
// The mask of the program before each StopPort scope held the stops back.
std::array<sigset_t, 8> MasksBeforeHolding{};
int HoldingDepth = 0;

struct PreviousAction {
  int signal = 0;
  struct sigaction action {};
};
std::array<PreviousAction, 128> PreviousActions{};
std::size_t CaughtCount = 0;
std::array<PreviousAction, JobControlSignals.size()> PreviousJobActions{};
JobControlHooks Hooks;

// A look at the pending signals costs a system call; a loop over the port
// asks far more often than a person can tell apart.
constexpr long PendingLookNanos = 1000000;
timespec LastPendingLook{};

bool IsMeaning(StopMeaning meaning) { return Meaning == static_cast<int>(meaning); }

// The signal's own action, taken now: it ends the process, or stops it
// until SIGCONT and returns.
void RaiseWithDefaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

void OnStopSignal(int signal) {
  if (signal != SIGINT && IsMeaning(StopMeaning::BreakOnInterrupt)) EndBySignal(signal);
  const int savedErrno = errno;
  Caught = signal;
  RequestBreak();
  WakeFromSignal();
  errno = savedErrno;
}

void OnEndingSignal(int signal) { EndBySignal(signal); }

// The kernel sends SIGPIPE (a closed pipe) and SIGXFSZ (past the file size
// limit) to the writer itself, as from its own pid, and the write then fails
// with EPIPE or EFBIG; the same signal from anyone else is an end.
void OnWriteSignal(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
  EndBySignal(signal);
}

void OnJobControl(int signal);

struct sigaction ActionFor(int signal) {
  struct sigaction action {};
  // Nothing else runs while a handler puts everything back.
  sigfillset(&action.sa_mask);
  if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
    // No SA_RESTART: a blocked call returns, and the stop is looked at.
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
  } else if (signal == SIGTSTP || signal == SIGCONT || signal == SIGWINCH) {
    action.sa_handler = OnJobControl;
    sigemptyset(&action.sa_mask);
  } else if (signal == SIGPIPE || signal == SIGXFSZ) {
    action.sa_sigaction = OnWriteSignal;
    action.sa_flags = SA_SIGINFO;
  } else {
    action.sa_handler = OnEndingSignal;
  }
  return action;
}

void SetAction(int signal, struct sigaction* previous) {
  const struct sigaction action = ActionFor(signal);
  sigaction(signal, &action, previous);
}

void Catch(int signal) {
  if (CaughtCount == PreviousActions.size()) return;
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  SetAction(signal, &PreviousActions[CaughtCount].action);
  PreviousActions[CaughtCount++].signal = signal;
}

void OnJobControl(int signal) {
  const int savedErrno = errno;
  if (signal == SIGTSTP) {
    if (Hooks.beforeStop != nullptr) Hooks.beforeStop();
    RaiseWithDefaultAction(signal);
    // Stopped here until SIGCONT.
    SetAction(signal, nullptr);
  }
  if (signal != SIGWINCH && Hooks.afterContinue != nullptr) Hooks.afterContinue();
  if (signal == SIGWINCH && Hooks.resized != nullptr) Hooks.resized();
  errno = savedErrno;
}

void CatchAll() {
  OpenSignalWake();
  if (!SignalsLeftToTheHost) {
    for (int signal : StopSignals) Catch(signal);
    for (int signal : OtherEndingSignals) Catch(signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal);
#endif
  }
  TakeCommonWaysOut();
}

void ReleaseAll() {
  GiveBackCommonWaysOut();
  for (std::size_t index = CaughtCount; index > 0; --index) {
    const PreviousAction& previous = PreviousActions[index - 1];
    sigaction(previous.signal, &previous.action, nullptr);
  }
  CaughtCount = 0;
}

void HoldStops() {
  const sigset_t stops = StopSignalSet();
  const int slot = HoldingDepth < static_cast<int>(MasksBeforeHolding.size()) ? HoldingDepth : 0;
  pthread_sigmask(SIG_BLOCK, &stops, &MasksBeforeHolding[static_cast<std::size_t>(slot)]);
  ++HoldingDepth;
}

void LetStopsIn() {
  --HoldingDepth;
  const int slot = HoldingDepth < static_cast<int>(MasksBeforeHolding.size()) ? HoldingDepth : 0;
  pthread_sigmask(SIG_SETMASK, &MasksBeforeHolding[static_cast<std::size_t>(slot)], nullptr);
}

bool PendingLookDue() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long elapsed =
      (now.tv_sec - LastPendingLook.tv_sec) * 1000000000L + (now.tv_nsec - LastPendingLook.tv_nsec);
  if (elapsed < PendingLookNanos) return false;
  LastPendingLook = now;
  return true;
}

// A stop signal that came while held back is taken here (looked for once a
// millisecond at most), so that it stops the port's user rather than
// reaching the meaning in force once it is let in again.
void TakePendingStop() {
  sigset_t pending;
  sigpending(&pending);
  for (int signal : StopSignals) {
    if (sigismember(&pending, signal) != 1) continue;
    const sigset_t only = [signal] {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, signal);
      return set;
    }();
    int taken = 0;
    if (sigwait(&only, &taken) == 0) OnStopSignal(taken);  // pending: sigwait returns at once
    return;
  }
}

}  // namespace

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : StopSignals) sigaddset(&set, signal);
  return set;
}

int PollLettingStopsIn(struct pollfd* watched, nfds_t count, int millis) {
  const sigset_t stops = StopSignalSet();
  sigset_t found;
  pthread_sigmask(SIG_BLOCK, &stops, &found);
  sigset_t during = found;
  for (int signal : StopSignals) sigdelset(&during, signal);
  int ready = -1;
  errno = EINTR;
  if (!StopRequested()) {
    const timespec timeout{millis / 1000, static_cast<long>(millis % 1000) * 1000000L};
    ready = ppoll(watched, count, millis < 0 ? nullptr : &timeout, &during);
  }
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &found, nullptr);
  errno = error;
  return ready;
}

void LeaveSignalsToTheHost() { SignalsLeftToTheHost = true; }

StopMeaningScope::StopMeaningScope(StopMeaning meaning)
    : previous_(static_cast<StopMeaning>(static_cast<int>(Meaning))) {
  if (ScopeDepth++ == 0) CatchAll();
  if (meaning == StopMeaning::StopPort) {
    Caught = 0;
    HoldStops();
  }
  Meaning = static_cast<int>(meaning);
}

StopMeaningScope::~StopMeaningScope() {
  const bool holding = IsMeaning(StopMeaning::StopPort);
  Meaning = static_cast<int>(previous_);
  if (holding) LetStopsIn();
  if (--ScopeDepth == 0) ReleaseAll();
}

bool StopRequested() {
  if (Caught == 0 && HoldingDepth > 0 && PendingLookDue()) TakePendingStop();
  return Caught != 0 || BreakRequested();
}

int CaughtStopSignal() { return Caught; }

void EndBySignal(int signal) {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  PutEverythingBack();
  RaiseWithDefaultAction(signal);
  _exit(128 + signal);  // not reached: the default action ends the process
}

void CatchJobControl(const JobControlHooks& hooks) {
  OpenSignalWake();
  Hooks = hooks;
  for (std::size_t index = 0; index < JobControlSignals.size(); ++index) {
    PreviousJobActions[index].signal = JobControlSignals[index];
    SetAction(JobControlSignals[index], &PreviousJobActions[index].action);
  }
}

void ReleaseJobControl() {
  for (const PreviousAction& previous : PreviousJobActions)
    if (previous.signal != 0) sigaction(previous.signal, &previous.action, nullptr);
  PreviousJobActions = {};
  Hooks = {};
}

namespace {
sigset_t MaskBeforeHold;
}

void HoldSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &MaskBeforeHold);
}

void LetSignalsIn() { pthread_sigmask(SIG_SETMASK, &MaskBeforeHold, nullptr); }

void LeaveSignalsToOtherThreads() {
  sigset_t fromOutside;
  sigfillset(&fromOutside);
  for (const int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigdelset(&fromOutside, crash);
  pthread_sigmask(SIG_BLOCK, &fromOutside, nullptr);
}
