// The hex text both record formats share: a mark, then pairs of digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/hex_text.h"  // AppendHexByte

// The bytes of the pairs after `mark` (either case of digit); false when
// the line does not start with it or holds anything else.
bool ReadRecordBytes(std::string_view line, char mark, std::vector<std::uint8_t>& bytes);
