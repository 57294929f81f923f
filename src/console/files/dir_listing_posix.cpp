// The directory and the free space of a listing on POSIX.
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>

#include "console/ascii_case.h"
#include "console/files/dir_listing.h"

// Turns a host directory into the upper-case "C:" form of the listing heading, and asks the volume
// for its free bytes. When the host call fails, the path stays unresolved and the free space is 0.
std::string DosFormOfDirectory(const std::string& hostDirectory) {
  char* resolved = realpath(hostDirectory.c_str(), nullptr);
  std::string path = resolved != nullptr ? resolved : hostDirectory;
  std::free(resolved);
  std::ranges::replace(path, '/', '\\');
  return "C:" + UpperCased(path);
}

std::uint64_t FreeBytesIn(const std::string& hostDirectory) {
  struct statvfs volume {};
  if (statvfs(hostDirectory.c_str(), &volume) != 0) return 0;
  return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}
