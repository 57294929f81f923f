#include "driver/helpers/kit_name.h"

#include <optional>
#include <vector>

#include "console/ascii_case.h"
#include "console/files/host_files.h"

namespace {
std::string_view LastComponentOf(std::string_view path) {
  const std::size_t slash = path.find_last_of(HostPathSeparators);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool SameButForCase(std::string_view first, std::string_view second) {
  return first.size() == second.size() && UpperCased(first) == UpperCased(second);
}
}  // namespace

std::size_t ExtensionDotOf(std::string_view file) {
  const std::size_t slash = file.find_last_of(HostPathSeparators);
  const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = file.rfind('.');
  // A dot in the directory part, or a component's leading dot, starts no
  // extension: dir.d/prog and sub/.hex keep their whole last component.
  return dot != std::string_view::npos && dot > componentStart ? dot : std::string_view::npos;
}

bool IsKitFile(std::string_view file) {
  const std::size_t dot = ExtensionDotOf(file);
  return dot != std::string_view::npos && UpperCased(file.substr(dot)) == ".KIT";
}

std::string KitNameOfPath(std::string_view file) {
  return std::string(file.substr(0, ExtensionDotOf(file))) + ".KIT";
}

std::string KitNameAsStored(const std::string& kit, std::string_view file) {
  const std::string directory(DirectoryOfPath(kit));
  const std::string_view kitName = LastComponentOf(kit);
  // On a host whose names ignore case, the entry found has a spelling of its own.
  if (const std::optional<std::string> stored = StoredHostName(directory, kitName))
    return std::string(kit.substr(0, kit.size() - kitName.size())) + *stored;
  const std::string_view fileName = LastComponentOf(file);
  std::vector<std::string> spellings;
  for (std::string& name : ListHostDirectory(directory)) {
    if (name != fileName && SameButForCase(name, fileName)) return kit;  // a case twin of FILE
    if (SameButForCase(name, kitName)) spellings.push_back(std::move(name));
  }
  if (spellings.size() != 1) return kit;  // none, or several: none is the one
  return std::string(kit.substr(0, kit.size() - kitName.size())) + spellings.front();
}

std::string KitFileOf(std::string_view file, std::string_view output) {
  if (!output.empty()) return std::string(output);
  return file == "-" ? std::string("-") : KitNameAsStored(KitNameOfPath(file), file);
}
