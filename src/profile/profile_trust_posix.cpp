// A file of profiles on a POSIX host: a regular file owned by the user or
// root and writable by no one else, judged on the file opened, so that no
// other file can be put in its place between the look and the read.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/files/host_files.h"
#include "profile/profile_trust.h"

namespace {

std::string UserNameOf(uid_t user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return "user " + std::to_string(user);
}

// Why the file is not read; empty when it may be.
std::string RefusalOf(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return "not a regular file: not read";
  if (status.st_uid != geteuid() && status.st_uid != 0)
    return "owned by " + UserNameOf(status.st_uid) + ": not read";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by others: not read";
  return {};
}

}  // namespace

int OpenTrustedProfile(const std::string& path, std::string& problem) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    problem = std::string("cannot read: ") + std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(file, &status) != 0) {
    problem = std::string("cannot read: ") + std::strerror(errno);
  } else {
    problem = RefusalOf(status);
  }
  if (!problem.empty()) {
    CloseHostFile(file);
    return -1;
  }
  // A regular file's reads never wait; the flag is put back all the same.
  fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
  return file;
}
