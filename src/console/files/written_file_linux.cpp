// What only Linux has for a file being written: unnamed files (O_TMPFILE)
// named by linkat, through /proc or with AT_EMPTY_PATH, and room set aside
// by fallocate.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/files/written_file.h"

namespace {
std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }
}  // namespace

int CreateUnnamedFile(const std::string& directory) {
  const int descriptor = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  // Naming it later goes through /proc (AT_EMPTY_PATH alone needs a
  // privilege); without /proc, a named temporary file does the job.
  if (access(DescriptorPath(descriptor).c_str(), F_OK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

int NameUnnamedFile(int descriptor, const std::string& path) {
  if (linkat(AT_FDCWD, DescriptorPath(descriptor).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  const int failure = errno;
  if (failure != EEXIST && linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return failure;
}

void SetRoomAside(int descriptor, std::uint64_t offset, std::uint64_t length) {
  fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
}
