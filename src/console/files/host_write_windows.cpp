#include <cerrno>

#include "console/files/host_text_windows.h"
#include "console/files/host_write.h"

// Loops because one WriteFile is given at most 1 GiB, which keeps the count within a DWORD, and
// may take less; failures come back as errno values.
int WriteAllToDescriptor(int descriptor, const char* bytes, std::size_t count) {
  constexpr std::size_t LargestWrite = 1 << 30;
  const HANDLE handle = HandleOf(descriptor);
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes, static_cast<DWORD>(std::min(count, LargestWrite)), &written, nullptr)) {
      SetErrnoFromLastError();
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= written;
  }
  return 0;
}
