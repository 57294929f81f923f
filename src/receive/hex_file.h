// A HEX file read as the memory its KIT file loads: each record's bytes at
// its own 16-bit address field, whatever its type, up to the first record
// of byte count 00; a later record's bytes over an earlier one's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "receive/hex_record_line.h"
#include "receive/memory_image.h"

struct HexFileReader {
  MemoryImage image;
  std::uint64_t lineNumber = 0;  // of the line read last
  bool ended = false;            // a record of byte count 00 came: the rest is not read
  HexRecordLine record;
};

// One line without its line end; false, with `problem`, for a line that is
// not a sound record.
bool ReadHexFileLine(HexFileReader& reader, std::string_view text, std::string& problem);
