// What the signal owner gives POSIX code alone: the stop signals as a set,
// for a wait that lets them in for exactly its own length (pselect), and
// the terminal's own signals handed to the terminal device.
#pragma once

#include <signal.h>

// SIGINT, SIGTERM and SIGHUP.
sigset_t StopSignalSet();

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
