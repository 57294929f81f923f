// The waits for input and for room with poll() on the descriptor and on the
// self-pipe that a signal handler writes to.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <array>

#include "console/files/input_wait.h"
#include "console/stop/signal_wake.h"

bool WaitForInput(int descriptor, int millis) {
  std::array<struct pollfd, 2> watched = {{{descriptor, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}}};
  const int ready = poll(watched.data(), watched[1].fd < 0 ? 1 : 2, millis);
  if (ready <= 0) return false;  // the slice ended, or a signal came: the caller looks
  if (watched[1].revents != 0) DrainSignalWakes();
  return watched[0].revents != 0;
}

bool ReadsWithoutWaiting(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// A FIFO opened so reports no end before a writer has come and gone
// (Linux), so a wait for input before each read waits for the writer, as
// the open would have.
int OpenWithoutWaiting(const char* path) { return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

bool WaitForOutput(int descriptor, int millis) {
  std::array<struct pollfd, 2> watched = {{{descriptor, POLLOUT, 0}, {SignalWakeDescriptor(), POLLIN, 0}}};
  const int ready = poll(watched.data(), watched[1].fd < 0 ? 1 : 2, millis);
  if (ready <= 0) return false;
  if (watched[1].revents != 0) DrainSignalWakes();
  return watched[0].revents != 0;
}

bool WritesWithoutWaiting(int descriptor) { return ReadsWithoutWaiting(descriptor); }

// The file description is the program's own, so it stays non-blocking: a
// full FIFO or device answers EAGAIN and the writer waits for room.
int OpenOutputWithoutWaiting(const char* path) {
  return open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void PauseUnlessWoken(int millis) {
  struct pollfd wake = {SignalWakeDescriptor(), POLLIN, 0};
  if (poll(&wake, wake.fd < 0 ? 0 : 1, millis) > 0) DrainSignalWakes();
}
