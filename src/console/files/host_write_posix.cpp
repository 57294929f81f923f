/*
 * Repeats write until no bytes are left, moving past what each call took, since one call may take
 * only part.
 */
#include <unistd.h>

#include <cerrno>

#include "console/files/host_write.h"

int WriteAllToDescriptor(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}
