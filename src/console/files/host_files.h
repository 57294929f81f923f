// The host file system under the file services: one small source per host,
// host_files_posix.cpp or host_files_windows.cpp, chosen at link time.
// Paths are the host's, in UTF-8. Files are small host file numbers (on
// Windows the C library's, over the system's handles). A call that fails
// leaves the host's reason in errno, as an errno value on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HostFileStatus {
  bool isDirectory = false;
  bool isRegularFile = false;
  bool isReadOnly = false;  // no write permission for anyone (POSIX) or the read-only attribute
  std::uint64_t size = 0;
  std::time_t modified = 0;
  // What is written into as it is, never replaced: a character device, a
  // FIFO, a socket (POSIX only).
  bool isStream = false;
  bool isSocket = false;
  bool isBlockDevice = false;
};

enum class FollowLink : std::uint8_t { Yes, No };

// The status of an existing entry; nothing (errno set) when there is none.
std::optional<HostFileStatus> StatusOfHostPath(const std::string& path, FollowLink follow);
std::optional<HostFileStatus> StatusOfHostFile(int file);
// True when this process may write the existing file at `path`.
bool MayWriteHostFile(const std::string& path);

// -1 on failure.
int OpenHostFileForReading(const std::string& path);
// A new file, never one that exists (EEXIST then) nor through a link.
int CreateNewHostFile(const std::string& path);
// A file to add to at its end, made when there is none (a log); a FIFO or
// device is written without waiting (EAGAIN when it takes nothing now).
int OpenHostFileForAppending(const std::string& path);
// The bytes read, 0 at the end, -1 on failure; EINTR asks for a retry.
std::ptrdiff_t ReadHostFile(int file, char* bytes, std::size_t count);
// The same at `offset`, leaving the file's position alone (on Windows,
// moving it: what reads next from the position seeks first); from any
// thread. For a file that can be read anywhere.
std::ptrdiff_t ReadHostFileAt(int file, char* bytes, std::size_t count, std::uint64_t offset);
// The file's position, for a file that can be read anywhere; -1 otherwise.
std::int64_t HostFilePosition(int file);
bool SeekHostFile(int file, std::uint64_t offset);
// The bytes written, -1 on failure; EINTR asks for a retry.
std::ptrdiff_t WriteHostFile(int file, const char* bytes, std::size_t count);
// Cuts the file at its current position.
bool CutHostFile(int file);
bool CloseHostFile(int file);

bool RemoveHostFile(const std::string& path);  // safe in a signal handler
// Puts `from` in place of `to`, replacing a file there, in one step that
// leaves either the old file or the new one.
bool MoveHostFileInPlace(const std::string& from, const std::string& to);

// The names in a directory but "." and "..", in no order; none when it
// cannot be read.
std::vector<std::string> ListHostDirectory(const std::string& directory);
// The name of `component` of `directory` as the directory holds it, when an
// entry of exactly that name exists (on a host whose names ignore case, the
// entry's own spelling); nothing otherwise.
std::optional<std::string> StoredHostName(const std::string& directory, std::string_view component);
// The host's wildcard match of a host name, as its shell does it.
bool MatchesHostPattern(std::string_view pattern, std::string_view name);

// The characters that separate directories in a host path.
extern const std::string_view HostPathSeparators;
// The start of the host path of a DOS name with the drive prefix `drive`
// ("C:" or empty) that is rooted or not: POSIX has one file system, so the
// drive is dropped.
std::string HostPathStart(std::string_view drive, bool rooted);
// The directory part of a host path: "." when it has none.
std::string_view DirectoryOfPath(std::string_view path);

std::tm LocalTimeOf(std::time_t when);
// A number that tells this process from the others running now.
unsigned long HostProcessNumber();
