// The places of a profile file on Windows: the current directory,
// %APPDATA%\hex2kit\, then the folder of hex2kit.exe.
#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "console/files/host_text_windows.h"
#include "profile/profile_places.h"

namespace {

constexpr std::string_view FileName = "hex2kit.toml";

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    // The length returned leaves out the closing null; a path that did not fit gives the full
    // buffer size instead. So with 260 characters of room, 259 is a whole path and 260 means a cut
    // one, tried again with 520.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  // The separator itself is dropped, since ProfilePaths puts its own before the file name.
  return separator == std::wstring::npos ? std::string()
                                         : Utf8Of(std::wstring_view(path).substr(0, separator));
}

}  // namespace

std::vector<std::string> ProfilePaths() {
  std::vector<std::string> paths{std::string(FileName)};
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData != nullptr && appData[0] != L'\0')
    paths.push_back(Utf8Of(appData) + "\\hex2kit\\" + std::string(FileName));
  // An empty folder must not be used, or the path would become "\hex2kit.toml", at the root of the
  // current drive.
  const std::string program = ProgramFolder();
  if (!program.empty()) paths.push_back(program + "\\" + std::string(FileName));
  return paths;
}
