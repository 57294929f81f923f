// The host file system on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/files/host_files.h"
#include "console/system.h"

namespace {
// Puts the host file calls straight onto POSIX system calls, keeping no state between them. A
// failure shows in the returned value, with errno left for callers such as RaiseHostError to read.
// Nothing is retried here: an interrupted read or write goes back to the loops in ReadMore and
// WriteOut. StatusFrom gives path and descriptor lookups the same view of a file.
HostFileStatus StatusFrom(const struct stat& status) {
  constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t type = status.st_mode;
  // The values are matched by position, so their order must follow the fields of HostFileStatus.
  // Mode 0444 counts as read-only, 0644 does not; a socket sets both isStream and isSocket.
  return {S_ISDIR(type),          S_ISREG(type),
          (type & AnyWrite) == 0, static_cast<std::uint64_t>(status.st_size),
          status.st_mtime,        S_ISCHR(type) || S_ISFIFO(type) || S_ISSOCK(type),
          S_ISSOCK(type),         S_ISBLK(type)};
}
}  // namespace

const std::string_view HostPathSeparators = "/";

std::optional<HostFileStatus> StatusOfHostPath(const std::string& path, FollowLink follow) {
  struct stat status {};
  // lstat describes a link itself, so with FollowLink::No a link whose target is gone still has a
  // status.
  const int result = follow == FollowLink::Yes ? stat(path.c_str(), &status) : lstat(path.c_str(), &status);
  if (result != 0) return std::nullopt;
  return StatusFrom(status);
}

std::optional<HostFileStatus> StatusOfHostFile(int file) {
  struct stat status {};
  if (fstat(file, &status) != 0) return std::nullopt;
  return StatusFrom(status);
}

bool MayWriteHostFile(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

bool IsSameHostFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  // Links are followed, so a link and its target compare equal, as do two hard links; a path that
  // cannot be looked up equals nothing.
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int OpenHostFileForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int CreateNewHostFile(const std::string& path) {
  // O_EXCL makes the check and the creation one step. The umask narrows 0666.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Non-blocking, which a plain file does not notice: a FIFO no one reads is
// refused (ENXIO) instead of waited for, and a full one answers EAGAIN.
int OpenHostFileForAppending(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
}

std::ptrdiff_t ReadHostFile(int file, char* bytes, std::size_t count) { return read(file, bytes, count); }

std::ptrdiff_t ReadHostFileAt(int file, char* bytes, std::size_t count, std::uint64_t offset) {
  return pread(file, bytes, count, static_cast<off_t>(offset));
}

std::int64_t HostFilePosition(int file) { return lseek(file, 0, SEEK_CUR); }

bool SeekHostFile(int file, std::uint64_t offset) {
  return lseek(file, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool CutHostFile(int file) {
  // At position 300 of 1000 bytes, the first 300 stay. A pipe has no position, so it fails before
  // ftruncate.
  const off_t position = lseek(file, 0, SEEK_CUR);
  return position >= 0 && ftruncate(file, position) == 0;
}

bool CloseHostFile(int file) { return close(file) == 0; }

std::ptrdiff_t WriteHostFile(int file, const char* bytes, std::size_t count) {
  return write(file, bytes, count);
}

bool RemoveHostFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool MoveHostFileInPlace(const std::string& from, const std::string& to) {
  // rename works only within one file system; across two it fails with EXDEV.
  return rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> ListHostDirectory(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* stream = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(stream)) {
      const std::string_view name = entry->d_name;
      // The name is copied, as the next readdir may overwrite the entry it points into.
      if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(stream);
  }
  return names;
}

std::optional<std::string> StoredHostName(const std::string& directory, std::string_view component) {
  std::string path = directory;
  // An empty directory leaves the path relative, and "/" gets no second slash.
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return std::string(component);
}

bool MatchesHostPattern(std::string_view pattern, std::string_view name) {
  // Without flags, * also matches a leading dot.
  return fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), 0) == 0;
}

std::string HostPathStart(std::string_view, bool rooted) { return rooted ? "/" : ""; }

std::string_view DirectoryOfPath(std::string_view path) {
  // "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". The result may point into `path`, which
  // must outlive it.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::tm LocalTimeOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

void UseExactStandardStreams() {}

unsigned long HostProcessNumber() { return static_cast<unsigned long>(getpid()); }
