// The input waits on Windows: a pipe is looked at, a slice at a time, for
// bytes or its end; a console handle is waited on.
#include <windows.h>

#include <cerrno>

#include "console/files/host_files.h"
#include "console/files/host_text_windows.h"
#include "console/files/input_wait.h"
#include "console/stop/break_signal.h"

namespace {
constexpr DWORD PipeLookMillis = 2;

// True when a read of the pipe would not block: bytes are there, or the
// writer is gone (the read then reports the end).
bool PipeReady(HANDLE pipe) {
  DWORD available = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) == 0 || available > 0;
}
}  // namespace

bool WaitForInput(int descriptor, int millis) {
  const HANDLE handle = HandleOf(descriptor);
  if (GetFileType(handle) == FILE_TYPE_PIPE) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(millis);
    while (!PipeReady(handle)) {
      if (BreakRequested() || GetTickCount64() >= end) return false;
      Sleep(PipeLookMillis);
    }
    return true;
  }
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0)
    return WaitForSingleObject(handle, static_cast<DWORD>(millis)) == WAIT_OBJECT_0;
  return true;  // a device such as NUL answers at once
}

bool ReadsWithoutWaiting(int descriptor) { return GetFileType(HandleOf(descriptor)) == FILE_TYPE_DISK; }

int OpenWithoutWaiting(const char* path) { return OpenHostFileForReading(path); }

// A write on Windows is not cut short by a break from outside; a pipe takes
// what it is given.
bool WaitForOutput(int, int) { return true; }

bool WritesWithoutWaiting(int) { return true; }

// Windows names no FIFO, device or socket that would be written as it is
// (host_files_windows.cpp marks none), so this is never asked.
int OpenOutputWithoutWaiting(const char*) {
  errno = ENOSYS;
  return -1;
}

void PauseUnlessWoken(int millis) { Sleep(static_cast<DWORD>(millis)); }
