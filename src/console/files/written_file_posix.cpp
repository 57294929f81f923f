// The plain POSIX side of a file being written: the permission bits it
// keeps (stat, fchmod), the mark of use and the leftovers of ended runs
// (flock); the disk a file takes is file_room_posix.cpp's.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "console/files/written_file.h"

namespace {
// Read once: umask() can only be read by setting it.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t current = umask(022);
    umask(current);
    return current;
  }();
  return mask;
}
}  // namespace

bool KeptPermissionBits(const std::string& path, std::uint32_t& bits) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || status.st_uid != geteuid()) return false;
  constexpr mode_t OthersWrite = S_IWGRP | S_IWOTH;
  bits = status.st_mode & 0777 & ~(ProcessUmask() & OthersWrite);
  return true;
}

void SetPermissionBits(int descriptor, std::uint32_t bits) { fchmod(descriptor, static_cast<mode_t>(bits)); }

void MarkInUse(int descriptor) { flock(descriptor, LOCK_EX | LOCK_NB); }

bool IsLeftoverOfEndedRun(const std::string& path, unsigned long process) {
  const auto id = static_cast<pid_t>(process);
  if (id <= 0 || static_cast<unsigned long>(id) != process || kill(id, 0) == 0 || errno != ESRCH)
    return false;
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  // A run of another PID namespace may have the same number: its lock tells.
  const bool ended = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                     status.st_uid == geteuid() &&
                     (flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
  close(descriptor);
  return ended;
}
