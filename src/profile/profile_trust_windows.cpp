// A file of profiles on Windows: a regular file. Its owner is not judged:
// the folders it is looked for in are the user's own, or the program's.
#include <cerrno>
#include <cstring>
#include <optional>

#include "console/files/host_files.h"
#include "profile/profile_trust.h"

int OpenTrustedProfile(const std::string& path, std::string& problem) {
  const int file = OpenHostFileForReading(path);
  if (file < 0) {
    problem = std::string("cannot read: ") + std::strerror(errno);
    return -1;
  }
  const std::optional<HostFileStatus> status = StatusOfHostFile(file);
  if (status && status->isRegularFile) return file;
  problem = status ? "not a regular file: not read" : std::string("cannot read: ") + std::strerror(errno);
  CloseHostFile(file);
  return -1;
}
