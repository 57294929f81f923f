// One Intel HEX record as a kit sends it back, read strictly: every digit,
// the byte count, the checksum and the record type must be right.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HexRecordLine {
  std::uint8_t type = 0;
  std::uint16_t offset = 0;  // the address field
  std::vector<std::uint8_t> data;
};

// True when `text` (blanks around it allowed) starts with the start mark ":".
bool IsHexRecordLine(std::string_view text);
// Reads a line IsHexRecordLine took; false with `problem` set when it is
// not a sound record of a type 00 to 05.
bool ReadHexRecordLine(std::string_view text, HexRecordLine& record, std::string& problem);
