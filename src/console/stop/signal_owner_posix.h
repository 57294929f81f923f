// What the signal owner gives POSIX code alone: the stop signals as a set,
// for a wait that lets them in for exactly its own length (pselect), and
// the terminal's own signals handed to the terminal device.
#pragma once

#include <poll.h>
#include <signal.h>

// SIGINT, SIGTERM and SIGHUP.
sigset_t StopSignalSet();

// ppoll over `watched` for `millis` at most (-1: no limit). The stop signals
// are held back from the look at the flags to the wait and let in for
// exactly its length, so that one that comes just before it still ends it
// at once; when one has come already there is no wait. As ppoll: the count
// ready, 0 when the time ran out, -1 when a signal (errno EINTR) or an
// error ended it.
int PollLettingStopsIn(struct pollfd* watched, nfds_t count, int millis);

// What the terminal device does on SIGTSTP (before the process stops, and
// after it goes on), SIGCONT and SIGWINCH. Each async-signal-safe.
struct JobControlHooks {
  void (*beforeStop)() = nullptr;
  void (*afterContinue)() = nullptr;
  void (*resized)() = nullptr;
};

// The terminal's signals caught while the device is open.
void CatchJobControl(const JobControlHooks& hooks);
void ReleaseJobControl();
