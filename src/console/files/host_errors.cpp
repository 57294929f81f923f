// Host failures (errno values) as the program's error numbers.
#include "console/files/host_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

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
    case EDQUOT:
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

std::string_view DirectoryOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {
bool DirectoryExists(std::string_view path) {
  struct stat status {};
  return stat(std::string(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}
}  // namespace

void RaiseHostError(int hostError, std::string_view path, std::uint16_t address) {
  if (hostError == ENOENT && !DirectoryExists(DirectoryOfPath(path)))
    RaiseError(ErrorNumber::PathNotFound, address);
  RaiseError(ErrorNumberOfHostError(hostError), address);
}
