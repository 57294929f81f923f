// The host file system on Windows, through the wide calls of the system.
#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <cerrno>

#include "console/files/host_files.h"
#include "console/files/host_text_windows.h"
#include "console/system.h"

namespace {
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::time_t TimeOf(const FILETIME& time) {
  // 100 ns steps since 1601, to seconds since 1970.
  constexpr std::uint64_t StepsPerSecond = 10'000'000;
  constexpr std::uint64_t StepsTo1970 = 116'444'736'000'000'000;
  const std::uint64_t steps = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return steps < StepsTo1970 ? 0 : static_cast<std::time_t>((steps - StepsTo1970) / StepsPerSecond);
}

HostFileStatus StatusFrom(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool device = (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
  return {directory, !directory && !device, (attributes & FILE_ATTRIBUTE_READONLY) != 0,
          (std::uint64_t{sizeHigh} << 32) | sizeLow, TimeOf(written)};
}

std::optional<HostFileStatus> StatusOfHandle(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return HostFileStatus{};  // a pipe, the console, a device
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    SetErrnoFromLastError();
    return std::nullopt;
  }
  return StatusFrom(information.dwFileAttributes, information.nFileSizeHigh, information.nFileSizeLow,
                    information.ftLastWriteTime);
}

// A handle for reading the status of an existing entry, a directory too;
// through a link to what it names.
HANDLE OpenForStatus(const std::string& path) {
  const HANDLE handle = CreateFileW(WideOf(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) SetErrnoFromLastError();
  return handle;
}

// A C library file number over a new handle; the handle is closed with it.
int FileOver(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return -1;
  }
  const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (file < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return file;
}

bool Succeeded(BOOL result) {
  if (!result) SetErrnoFromLastError();
  return result != 0;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "*" any run of characters, "?" any one; letters in either case.
bool MatchesFrom(std::string_view pattern, std::string_view name) {
  while (!pattern.empty()) {
    if (pattern.front() == '*') {
      pattern.remove_prefix(1);
      for (std::size_t skip = 0; skip <= name.size(); ++skip)
        if (MatchesFrom(pattern, name.substr(skip))) return true;
      return false;
    }
    if (name.empty() || (pattern.front() != '?' && UpperAscii(pattern.front()) != UpperAscii(name.front())))
      return false;
    pattern.remove_prefix(1);
    name.remove_prefix(1);
  }
  return name.empty();
}
}  // namespace

const std::string_view HostPathSeparators = "\\/";

std::optional<HostFileStatus> StatusOfHostPath(const std::string& path, FollowLink follow) {
  if (follow == FollowLink::No) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Succeeded(GetFileAttributesExW(WideOf(path).c_str(), GetFileExInfoStandard, &data)))
      return std::nullopt;
    return StatusFrom(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
  }
  const HANDLE handle = OpenForStatus(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<HostFileStatus> status = StatusOfHandle(handle);
  CloseHandle(handle);
  return status;
}

std::optional<HostFileStatus> StatusOfHostFile(int file) { return StatusOfHandle(HandleOf(file)); }

bool MayWriteHostFile(const std::string& path) {
  const HANDLE handle =
      CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return false;
  }
  CloseHandle(handle);
  return true;
}

bool IsSameHostFile(const std::string& first, const std::string& second) {
  const HANDLE a = OpenForStatus(first);
  const HANDLE b = OpenForStatus(second);
  BY_HANDLE_FILE_INFORMATION one{};
  BY_HANDLE_FILE_INFORMATION other{};
  const bool same = a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE &&
                    GetFileInformationByHandle(a, &one) && GetFileInformationByHandle(b, &other) &&
                    one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
                    one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
  if (a != INVALID_HANDLE_VALUE) CloseHandle(a);
  if (b != INVALID_HANDLE_VALUE) CloseHandle(b);
  return same;
}

int OpenHostFileForReading(const std::string& path) {
  return FileOver(CreateFileW(WideOf(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                  _O_RDONLY);
}

// Others may read the file being written, and it may be deleted while open
// (a stop that removes it before closing).
int CreateNewHostFile(const std::string& path) {
  return FileOver(CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                  _O_WRONLY);
}

int OpenHostFileForAppending(const std::string& path) {
  // FILE_APPEND_DATA alone: every write goes to the end, as O_APPEND does.
  return FileOver(CreateFileW(WideOf(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                  _O_WRONLY | _O_APPEND);
}

std::ptrdiff_t ReadHostFile(int file, char* bytes, std::size_t count) {
  constexpr std::size_t LargestRead = 1 << 30;
  DWORD read = 0;
  if (ReadFile(HandleOf(file), bytes, static_cast<DWORD>(std::min(count, LargestRead)), &read, nullptr))
    return static_cast<std::ptrdiff_t>(read);
  if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF)
    return 0;  // the writer is gone
  SetErrnoFromLastError();
  return -1;
}

std::ptrdiff_t ReadHostFileAt(int file, char* bytes, std::size_t count, std::uint64_t offset) {
  constexpr std::size_t LargestRead = 1 << 30;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  if (ReadFile(HandleOf(file), bytes, static_cast<DWORD>(std::min(count, LargestRead)), &read, &at))
    return static_cast<std::ptrdiff_t>(read);
  if (GetLastError() == ERROR_HANDLE_EOF) return 0;
  SetErrnoFromLastError();
  return -1;
}

// Only a disk file can be read anywhere.
std::int64_t HostFilePosition(int file) {
  const HANDLE handle = HandleOf(file);
  LARGE_INTEGER position{};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT))
    return -1;
  return position.QuadPart;
}

bool SeekHostFile(int file, std::uint64_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(offset);
  return Succeeded(SetFilePointerEx(HandleOf(file), position, nullptr, FILE_BEGIN));
}

bool CutHostFile(int file) { return Succeeded(SetEndOfFile(HandleOf(file))); }

bool CloseHostFile(int file) { return _close(file) == 0; }

std::ptrdiff_t WriteHostFile(int file, const char* bytes, std::size_t count) {
  constexpr std::size_t LargestWrite = 1 << 30;
  DWORD written = 0;
  if (WriteFile(HandleOf(file), bytes, static_cast<DWORD>(std::min(count, LargestWrite)), &written, nullptr))
    return static_cast<std::ptrdiff_t>(written);
  SetErrnoFromLastError();
  return -1;
}

bool RemoveHostFile(const std::string& path) { return Succeeded(DeleteFileW(WideOf(path).c_str())); }

// Written through: the move is on the disk when it returns, so that the old
// file or the new one is there after a crash, never neither.
bool MoveHostFileInPlace(const std::string& from, const std::string& to) {
  return Succeeded(MoveFileExW(WideOf(from).c_str(), WideOf(to).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

std::vector<std::string> ListHostDirectory(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(WideOf(directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8Of(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The system also finds a name by its own 8.3 alias, which need not be the
// alias the listing gives: only an entry whose long name is the component
// counts.
std::optional<std::string> StoredHostName(const std::string& directory, std::string_view component) {
  if (component.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  std::string path = directory;
  if (!path.empty() && HostPathSeparators.find(path.back()) == std::string_view::npos) path += '\\';
  path += component;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(WideOf(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  const std::wstring wanted = WideOf(component);
  const int length = static_cast<int>(wanted.size());
  if (CompareStringOrdinal(found.cFileName, -1, wanted.c_str(), length, TRUE) != CSTR_EQUAL)
    return std::nullopt;
  return Utf8Of(found.cFileName);
}

bool MatchesHostPattern(std::string_view pattern, std::string_view name) {
  return MatchesFrom(pattern, name);
}

// "C:" stays: Windows has a drive of that letter. "C:PROG" is PROG in the
// drive's current directory, "C:./PROG" once a component is joined to it.
std::string HostPathStart(std::string_view drive, bool rooted) {
  std::string start(drive);
  if (rooted) return start + "/";
  return drive.empty() ? start : start + ".";
}

std::string_view DirectoryOfPath(std::string_view path) {
  const std::size_t separator = path.find_last_of(HostPathSeparators);
  if (separator == std::string_view::npos) return ".";
  const bool afterDrive = separator == 2 && path[1] == ':';
  if (separator == 0 || afterDrive) return path.substr(0, separator + 1);  // a root keeps its separator
  return path.substr(0, separator);
}

std::tm LocalTimeOf(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

void UseExactStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream) _setmode(stream, _O_BINARY);
}

unsigned long HostProcessNumber() { return GetCurrentProcessId(); }
