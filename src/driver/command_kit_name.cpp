#include "driver/command_kit_name.h"

std::string KitNameOfPath(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = file.rfind('.');
  // A dot in the directory part, or a component's leading dot, starts no
  // extension: dir.d/prog and sub/.hex keep their whole last component.
  const bool hasExtension = dot != std::string_view::npos && dot > componentStart;
  return std::string(hasExtension ? file.substr(0, dot) : file) + ".KIT";
}
