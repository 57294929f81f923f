// The data of an Intel HEX file as it loads: each data record's bytes at
// the full address its 02 or 04 record before it gives, and the start
// address of its 03 or 05 record. Read from lines the checks found sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct LoadedRecord {
  std::uint32_t address = 0;  // of the first byte
  std::vector<std::uint8_t> bytes;
};

struct HexLoad {
  std::vector<LoadedRecord> records;   // in the file's order
  std::optional<std::uint32_t> start;  // from a start record
  std::uint32_t base = 0;              // from the last 02 or 04 record
  bool segmented = false;              // the last was an 02 record
  bool ended = false;                  // the end record came: later lines are not read
};

// One line without its line end (trailing blanks and a CR are left out);
// false for a line that is not a record. A blank line is passed over.
bool ReadHexLoadLine(HexLoad& load, std::string_view line);
// The lowest address that holds a byte; none for a file without data.
std::optional<std::uint32_t> LowestLoadedAddress(const HexLoad& load);
// The start address: the start record's, else the lowest address.
std::optional<std::uint32_t> LoadStartAddress(const HexLoad& load);
// The highest address that holds a byte; 0 without data.
std::uint32_t HighestLoadedAddress(const HexLoad& load);
