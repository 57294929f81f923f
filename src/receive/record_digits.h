// What the record lines of a dump (Intel HEX and S-records) share: the line
// without the blanks around it, and the pairs of digits of a record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// `text` without the blanks and tabs before and after it.
std::string_view WithoutBlanks(std::string_view text);
// The pairs of hex digits of `digits` as bytes; false, `problem` set, at an
// odd number of digits or at the first pair that is not hex.
bool ReadRecordDigits(std::string_view digits, std::vector<std::uint8_t>& bytes, std::string& problem);
