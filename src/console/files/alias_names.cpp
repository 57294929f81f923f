// The host names behind short aliases, for the picker's hint and the KIT
// name of a file picked or typed through an alias.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/ascii_case.h"
#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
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
  const std::size_t separator = path.rfind('/');
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// What `name` stands for; no path when it cannot be looked up.
ResolvedName ResolvedOrNone(std::string_view name) {
  try {
    return ResolveName(name, NameUse::Existing);
  } catch (const RunTimeError&) {
    return {};
  }
}
}  // namespace

std::string AliasedHostName(std::string_view name) {
  const ResolvedName resolved = ResolvedOrNone(name);
  return resolved.throughAlias ? std::string(LastComponentOf(resolved.hostPath)) : std::string();
}

std::string KitNameThroughAlias(std::string_view name) {
  const ResolvedName resolved = ResolvedOrNone(name);
  if (resolved.hostPath.empty()) return {};
  const std::vector<DirectoryEntry> entries =
      ReadDirectoryEntries(std::string(DirectoryOfPath(resolved.hostPath)));
  const std::string_view directoryPart = DirectoryPartOf(name);
  if (resolved.throughAlias)
    return std::string(directoryPart) + KitNameOfAliasedFile(LastComponentOf(resolved.hostPath), entries);
  // A name spelled as a case twin's (prog.HEX reaching PROG.HEX beside
  // prog.hex) would give that twin's KIT name; the file's own listed name
  // gives its own.
  const std::string_view component = name.substr(directoryPart.size());
  if (component.size() <= 4 || !UpperCased(component).ends_with(".HEX")) return {};
  const std::string kitName = std::string(component.substr(0, component.size() - 4)) + ".KIT";
  const std::string_view hostName = LastComponentOf(resolved.hostPath);
  const bool anothersKitName = std::ranges::any_of(entries, [&](const DirectoryEntry& entry) {
    return entry.hostName != hostName && IsKitNameOfAlias(entry, kitName);
  });
  return anothersKitName ? std::string(directoryPart) + UpperCased(kitName) : std::string();
}
