// The manual page as plain text, for --help on a host that has no man
// command to show it (made from man/hex2kit.1 when the program is built);
// empty where the manual is installed as a man page.
#pragma once

#include <string_view>

extern const std::string_view ManualText;
