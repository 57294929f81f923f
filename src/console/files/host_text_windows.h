// UTF-8 names as the wide strings of the Windows calls, and the system's
// error codes as errno values.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WideOf(std::string_view text);
std::string Utf8Of(std::wstring_view text);

// Sets errno from GetLastError().
void SetErrnoFromLastError();

// The system's handle under a C library file number.
HANDLE HandleOf(int file);
