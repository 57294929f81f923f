// The places of a profile file on a POSIX host: ./, $XDG_CONFIG_HOME/hex2kit/
// (~/.config/hex2kit/ when it is not set), /etc/hex2kit/.
#include <cstdlib>
#include <string_view>

#include "profile/profile_places.h"

namespace {

constexpr std::string_view FileName = "hex2kit.toml";

// A variable the environment sets to an absolute path, else nothing.
std::string AbsolutePathIn(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

std::vector<std::string> ProfilePaths() {
  std::vector<std::string> paths{std::string(FileName)};
  std::string user = AbsolutePathIn("XDG_CONFIG_HOME");
  if (user.empty() && !AbsolutePathIn("HOME").empty()) user = AbsolutePathIn("HOME") + "/.config";
  if (!user.empty()) paths.push_back(user + "/hex2kit/" + std::string(FileName));
  paths.push_back("/etc/hex2kit/" + std::string(FileName));
  return paths;
}
