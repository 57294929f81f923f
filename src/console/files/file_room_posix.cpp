// The plain POSIX side of the disk a file takes (fstat): st_blocks counts
// units of 512 bytes.
#include <sys/stat.h>

#include <algorithm>

#include "console/files/written_file.h"

std::uint64_t AllocatedBytesOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  const auto allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
  return std::min(allocated, static_cast<std::uint64_t>(status.st_size));
}
