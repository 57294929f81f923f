// The manual page as plain text, for --manual on either host (made from
// man/hex2kit.1 when the program is built).
#pragma once

#include <string_view>

extern const std::string_view ManualText;
