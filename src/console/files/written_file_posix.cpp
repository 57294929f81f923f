// The plain POSIX side of a file being written: permission bits by stat and
// fchmod, the disk a file takes by fstat.
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "console/files/written_file.h"

bool PermissionBitsOf(const std::string& path, std::uint32_t& bits) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  bits = status.st_mode & 0777;
  return true;
}

void SetPermissionBits(int descriptor, std::uint32_t bits) { fchmod(descriptor, static_cast<mode_t>(bits)); }

std::uint64_t AllocatedBytesOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const auto allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
  return std::min(allocated, static_cast<std::uint64_t>(status.st_size));
}
