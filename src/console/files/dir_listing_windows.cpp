// The directory and the free space of a listing on Windows.
#include <algorithm>

#include "console/ascii_case.h"
#include "console/files/dir_listing.h"
#include "console/files/host_text_windows.h"

// The full path with its own drive letter: "D:\WORK\SUB".
std::string DosFormOfDirectory(const std::string& hostDirectory) {
  const std::wstring wide = WideOf(hostDirectory);
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  std::string path =
      length > 0 && length < full.size() ? Utf8Of(std::wstring_view(full.data(), length)) : hostDirectory;
  std::ranges::replace(path, '/', '\\');
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  return UpperCased(path);
}

std::uint64_t FreeBytesIn(const std::string& hostDirectory) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(WideOf(hostDirectory).c_str(), &available, nullptr, nullptr)) return 0;
  return available.QuadPart;
}
