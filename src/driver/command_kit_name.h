// The KIT file the command line writes for a FILE.
#pragma once

#include <string>
#include <string_view>

// FILE with the extension of its last path component (from its last ".",
// when that is not the component's first character) replaced by ".KIT", or
// ".KIT" added when it has none; always in FILE's own directory.
std::string KitNameOfPath(std::string_view file);
