// Where a sent program starts, and the go text that runs it.
#include "driver/helpers/go_text.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "check/hex_check.h"
#include "console/ascii_case.h"

namespace {

// Pads to four uppercase digits and grows beyond that: 0x100 gives "0100", 0x12000 gives "12000".
// A 32-bit value needs eight digits at most, so the buffer holds it.
std::string HexAddress(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", address);
  return text;
}

// A KIT line "AAAA: BB ...": its address.
bool KitLineAddress(std::string_view line, std::uint32_t& address) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto [stop, error] = std::from_chars(line.data(), line.data() + colon, address, 16);
  // The digits must reach right up to the colon: "01G0:" stops at the G and is refused, though 01
  // was parsed.
  return error == std::errc() && stop == line.data() + colon;
}

}  // namespace

std::string StartOfConvertedFile() {
  const StartAddress& start = HexCheck.start;
  // Type 3 holds a segment in the high half and an offset in the low half: 0x12340010 gives
  // 0x12340 + 0x10 = 0x12350.
  if (start.type == 3) return HexAddress((start.value >> 16) * 16 + (start.value & 0xFFFF));
  if (start.type == 5) return HexAddress(start.value);
  // Closing the open range changes the ranges, so it is done on a copy and HexCheck keeps its
  // state.
  LoadRanges ranges = HexCheck.ranges;
  CloseOpenRange(ranges);
  if (ranges.lastOfFirst.empty()) return {};
  return HexAddress(ranges.lastOfFirst.begin()->first);
}

std::string StartOfKitFile(const std::string& kitFile) {
  std::ifstream file(kitFile, std::ios::binary);
  bool found = false;
  std::uint32_t lowest = 0;
  for (std::string line; std::getline(file, line);) {
    // A leading "$" is dropped so that an address following it on the same line still counts.
    if (!line.empty() && line.front() == '$') line.erase(0, 1);
    std::uint32_t address = 0;
    if (!KitLineAddress(line, address) || (found && address >= lowest)) continue;
    lowest = address;
    found = true;
  }
  return found ? HexAddress(lowest) : std::string();
}

std::string GoTextAt(const Settings& settings, std::string_view address) {
  std::string text(settings.goText);
  const std::string upper = UpperCased(address);
  // The search resumes behind the inserted address, so inserted text is not searched again.
  for (std::size_t at = text.find("{addr}"); at != std::string::npos;
       at = text.find("{addr}", at + upper.size()))
    text.replace(at, 6, upper);
  return text;
}
