// The file being written on Windows: no unnamed files and no permission
// bits there (the read-only attribute is looked at before writing); room
// is set aside as the file's allocation.
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "console/files/host_text_windows.h"
#include "console/files/written_file.h"

int CreateUnnamedFile(const std::string&) { return -1; }

int NameUnnamedFile(int, const std::string&) { return ENOSYS; }

bool KeptPermissionBits(const std::string&, std::uint32_t&) { return false; }

void SetPermissionBits(int, std::uint32_t) {}

// An open file cannot be removed on Windows: the open handle is the mark.
void MarkInUse(int) {}

bool IsLeftoverOfEndedRun(const std::string&, unsigned long process) {
  const HANDLE run = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  if (run == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  const bool ended = WaitForSingleObject(run, 0) == WAIT_OBJECT_0;
  CloseHandle(run);
  return ended;
}

void SetRoomAside(int descriptor, std::uint64_t offset, std::uint64_t length) {
  FILE_ALLOCATION_INFO room{};
  room.AllocationSize.QuadPart = static_cast<LONGLONG>(offset + length);
  SetFileInformationByHandle(HandleOf(descriptor), FileAllocationInfo, &room, sizeof room);
}

std::uint64_t AllocatedBytesOf(int descriptor) {
  const HANDLE handle = HandleOf(descriptor);
  FILE_STANDARD_INFO info{};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) == 0 || info.Directory)
    return 0;
  return static_cast<std::uint64_t>(std::min(info.AllocationSize.QuadPart, info.EndOfFile.QuadPart));
}
