// Unnamed files (O_TMPFILE) named by linkat, permission bits by fchmod, room
// set aside by fallocate.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool PermissionBitsOf(const std::string& path, std::uint32_t& bits) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  bits = status.st_mode & 0777;
  return true;
}

void SetPermissionBits(int descriptor, std::uint32_t bits) { fchmod(descriptor, static_cast<mode_t>(bits)); }

void SetRoomAside(int descriptor, std::uint64_t offset, std::uint64_t length) {
  fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
}

std::uint64_t AllocatedBytesOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const auto allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
  return std::min(allocated, static_cast<std::uint64_t>(status.st_size));
}
