// Two POSIX calls emscripten's C library leaves out, in their simplest true
// form for a page or node: one user in one group, and no signal ever sent to
// the process, so a poll that lets signals in is a poll.
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int getgrouplist(const char*, gid_t group, gid_t* groups, int* count) {
  if (*count < 1) {
    *count = 1;
    return -1;
  }
  groups[0] = group;
  *count = 1;
  return 1;
}

extern "C" int ppoll(struct pollfd* watched, nfds_t count, const struct timespec* timeout, const sigset_t*) {
  const int millis =
      timeout == nullptr ? -1 : static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000);
  return poll(watched, count, millis);
}
