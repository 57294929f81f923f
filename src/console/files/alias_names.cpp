// The host names behind short aliases, for the picker's hint and the KIT
// name of a file picked or typed through an alias.
#include <string>
#include <string_view>
#include <vector>

#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/system.h"

namespace {
// The name up to its last component: up to the last separator, else the
// drive prefix, else nothing.
std::string_view DirectoryPartOf(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return name.substr(0, separator + 1);
  return name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : std::string_view();
}

std::string_view LastComponentOf(std::string_view path) {
  const std::size_t separator = path.find_last_of(HostPathSeparators);
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The host path of the file `name` reaches through a short alias; "" when
// it is no alias or cannot be looked up.
std::string AliasedHostPath(std::string_view name) {
  try {
    const ResolvedName resolved = ResolveName(name, NameUse::Existing);
    return resolved.throughAlias ? resolved.hostPath : std::string();
  } catch (const RunTimeError&) {
    return {};
  }
}
}  // namespace

std::string AliasedHostName(std::string_view name) {
  return std::string(LastComponentOf(AliasedHostPath(name)));
}

std::string KitNameThroughAlias(std::string_view name) {
  const std::string hostPath = AliasedHostPath(name);
  if (hostPath.empty()) return {};
  const std::vector<DirectoryEntry> entries = ReadDirectoryEntries(std::string(DirectoryOfPath(hostPath)));
  return std::string(DirectoryPartOf(name)) + KitNameOfAliasedFile(LastComponentOf(hostPath), entries);
}
