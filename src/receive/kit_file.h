// A KIT file read back, a line at a time, into the memory it loads: each
// line's bytes at its address, a later line's over an earlier one's, as a
// kit takes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "receive/kit_line.h"
#include "receive/memory_image.h"

struct KitFileReader {
  MemoryImage image;
  std::uint64_t lineNumber = 0;  // of the line read last
  bool opened = false;           // the opening "$"
  bool closed = false;           // the closing "$"
  std::uint64_t dataLines = 0;
  KitLine line;
};

// One line without its line end. False, with `problem`, for a line that is
// not KIT text; `warning` is set (else cleared) for a line that is but
// replaces bytes an earlier line put in place.
bool ReadKitFileLine(KitFileReader& reader, std::string_view text, std::string& problem,
                     std::string& warning);
// After the last line: a warning when the file had no closing "$".
std::string KitFileEndWarning(const KitFileReader& reader);
