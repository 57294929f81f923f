// Deleting files by name or by wildcard pattern.
#include <cerrno>

#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t DeleteNamedAddress = 0x2030;
constexpr std::uint16_t DeleteMatchingAddress = 0x2031;
constexpr std::uint16_t NothingMatchedAddress = 0x2032;
constexpr std::uint16_t RemoveExactAddress = 0x2033;

// A link to a directory gives false, because the link itself is looked at and not what it points
// to. A path whose status cannot be read gives false too, so a missing file gets as far as
// RemoveHostFile and its errno is what gets reported.
bool IsDirectory(const std::string& path) {
  const std::optional<HostFileStatus> status = StatusOfHostPath(path, FollowLink::No);
  return status && status->isDirectory;
}

void DeleteNamedFile(std::string_view name) {
  const std::string path = HostPathOf(name);
  if (IsDirectory(path)) RaiseError(ErrorNumber::PathFileAccessError, DeleteNamedAddress);
  if (!RemoveHostFile(path)) RaiseHostError(errno, path, DeleteNamedAddress);
}

void DeleteMatchingFiles(std::string_view name) {
  const NamePattern split = SplitNamePattern(name);
  bool deleted = false;
  for (const DirectoryEntry& entry : ReadDirectoryEntries(split.hostDirectory)) {
    const std::string path = JoinPath(split.hostDirectory, entry.hostName);
    // Directories are passed over without an error, so a pattern that matches nothing else ends in
    // FileNotFound below.
    if (!MatchesNamePattern(split.pattern, entry) || IsDirectory(path)) continue;
    // The first failure ends the whole run: files removed before it stay removed, and later
    // matches are not tried.
    if (!RemoveHostFile(path)) RaiseHostError(errno, path, DeleteMatchingAddress);
    deleted = true;
  }
  if (!deleted) RaiseError(ErrorNumber::FileNotFound, NothingMatchedAddress);
}
}  // namespace

void RemoveExactFile(std::string_view name) {
  const std::string path = ExactHostPathOf(name);
  if (IsDirectory(path)) RaiseError(ErrorNumber::PathFileAccessError, RemoveExactAddress);
  // A file that is already gone counts as success here, unlike in DeleteNamedFile, where ENOENT is
  // raised.
  if (!RemoveHostFile(path) && errno != ENOENT) RaiseHostError(errno, path, RemoveExactAddress);
}

void DeleteFiles(std::string_view pattern) {
  FailuresAbout(pattern, [pattern] {
    if (HasWildcard(pattern))
      DeleteMatchingFiles(pattern);
    else
      DeleteNamedFile(pattern);
  });
}
