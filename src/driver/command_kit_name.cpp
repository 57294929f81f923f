#include "driver/command_kit_name.h"

#include "console/ascii_case.h"
#include "console/files/host_files.h"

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

std::string KitFileOf(std::string_view file, std::string_view output) {
  if (!output.empty()) return std::string(output);
  return file == "-" ? std::string("-") : KitNameOfPath(file);
}
