// Host failures (errno values) as the program's error numbers.
#include "console/files/host_errors.h"

#include <cerrno>
#include <string>

#include "console/files/host_files.h"
#include "console/stop/errors.h"

int ErrorNumberOfHostError(int hostError) {
  switch (hostError) {
    case ENOENT:
      return ErrorNumber::FileNotFound;
    case ENOTDIR:
      return ErrorNumber::PathNotFound;
    case EROFS:
      return ErrorNumber::PermissionDenied;
    case ENAMETOOLONG:
      return ErrorNumber::BadFileName;
    // A file past the size limit (ulimit -f) and a pipe nobody reads any
    // more take no more bytes, as a full disk.
    case ENOSPC:
#ifdef EDQUOT  // not on every host
    case EDQUOT:
#endif
    case EFBIG:
    case EPIPE:
      return ErrorNumber::DiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorNumber::TooManyFiles;
    case EIO:
      return ErrorNumber::DiskNotReady;
    default:
      return ErrorNumber::PathFileAccessError;  // EACCES, EISDIR and the rest
  }
}

namespace {
bool DirectoryExists(std::string_view path) {
  const std::optional<HostFileStatus> status = StatusOfHostPath(std::string(path), FollowLink::Yes);
  return status && status->isDirectory;
}

// The few host reasons that the error number alone does not tell apart.
std::string_view WordsOfHostError(int hostError, std::string_view path) {
  switch (hostError) {
    case EACCES:
    case EPERM:
      return DirectoryExists(path) ? "is a directory" : "permission denied";
    case EISDIR:
      return "is a directory";
    case EROFS:
      return "read-only file system";
    default:
      return {};
  }
}
}  // namespace

void RaiseHostError(int hostError, std::string_view path, std::uint16_t address) {
  if (hostError == ENOENT && !DirectoryExists(DirectoryOfPath(path)))
    RaiseErrorAbout(ErrorNumber::PathNotFound, address, path);
  RaiseErrorAbout(ErrorNumberOfHostError(hostError), address, path, WordsOfHostError(hostError, path));
}

void RaiseErrorWithCause(int number, std::uint16_t address, std::string_view path, std::string_view words) {
  RaiseErrorAbout(number, address, path, words);
}

ErrorCause CauseOfError(const RunTimeError& error) { return {error.subject, error.cause}; }
