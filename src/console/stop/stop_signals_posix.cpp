// The stop signals on a POSIX host.
#include <pthread.h>

#include <array>
#include <csignal>
#include <ctime>

#include "console/stop/break_signal.h"
#include "console/stop/stop_signal_set_posix.h"
#include "console/stop/stop_signals.h"

namespace {

constexpr std::array<int, 3> StopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t Caught = 0;
std::array<struct sigaction, StopSignals.size()> Previous{};
sigset_t PreviousMask;
bool Catching = false;
// A look at the pending signals costs a system call; a loop over the port asks
// far more often than a person can tell apart.
constexpr long PendingLookNanos = 1000000;
timespec LastPendingLook{};

bool PendingLookDue() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long elapsed =
      (now.tv_sec - LastPendingLook.tv_sec) * 1000000000L + (now.tv_nsec - LastPendingLook.tv_nsec);
  if (elapsed < PendingLookNanos) return false;
  LastPendingLook = now;
  return true;
}

void OnStopSignal(int signal) {
  Caught = signal;
  RequestBreak();
}

}  // namespace

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : StopSignals) sigaddset(&set, signal);
  return set;
}

void CatchStopSignals() {
  if (Catching) return;
  Caught = 0;
  const sigset_t stops = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &stops, &PreviousMask);
  for (std::size_t index = 0; index < StopSignals.size(); ++index) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal ends the wait it comes in.
    sigaction(StopSignals[index], &action, &Previous[index]);
  }
  Catching = true;
}

void ReleaseStopSignals() {
  if (!Catching) return;
  for (std::size_t index = 0; index < StopSignals.size(); ++index)
    sigaction(StopSignals[index], &Previous[index], nullptr);
  pthread_sigmask(SIG_SETMASK, &PreviousMask, nullptr);
  Catching = false;
}

// A stop signal that came while held back is taken here (looked for once a
// millisecond at most), so that it stops the wait rather than reaching the
// old action once it is given back.
bool StopRequested() {
  if (Caught == 0 && Catching && PendingLookDue()) {
    sigset_t pending;
    sigpending(&pending);
    const sigset_t stops = StopSignalSet();
    for (int signal : StopSignals) {
      if (sigismember(&pending, signal) != 1) continue;
      const timespec now{0, 0};
      const int taken = sigtimedwait(&stops, nullptr, &now);
      if (taken > 0) OnStopSignal(taken);
      break;
    }
  }
  return Caught != 0 || BreakRequested();
}

int CaughtStopSignal() { return Caught; }
