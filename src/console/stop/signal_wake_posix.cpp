// The wake as a non-blocking pipe: a handler writes a byte, a wait polls the
// reading end.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/stop/signal_wake.h"

namespace {
int WakeRead = -1;
int WakeWrite = -1;
}  // namespace

// pipe and fcntl rather than pipe2, which not every POSIX host has: the
// program starts no other program, so nothing can take the ends between.
void OpenSignalWake() {
  if (WakeRead >= 0) return;
  int ends[2];
  if (pipe(ends) != 0) return;
  for (int end : ends) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  WakeRead = ends[0];
  WakeWrite = ends[1];
}

void WakeFromSignal() {
  if (WakeWrite < 0) return;
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(WakeWrite, &byte, 1);  // a full pipe wakes already
  errno = savedErrno;
}

int SignalWakeDescriptor() { return WakeRead; }

void DrainSignalWakes() {
  char bytes[64];
  while (WakeRead >= 0 && read(WakeRead, bytes, sizeof bytes) > 0) {
  }
}
