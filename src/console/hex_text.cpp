#include "console/hex_text.h"

namespace {
constexpr std::string_view Digits = "0123456789ABCDEF";
}

std::string HexNumberText(std::uint32_t value, int digits) {
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const std::uint32_t digit = (value >> shift) & 0xF;
    if (text.empty() && digit == 0 && shift >= digits * 4) continue;
    text.push_back(Digits[digit]);
  }
  return text;
}

std::string ShownLine(std::string_view line, std::size_t limit) {
  std::string shown;
  for (const char character : line.substr(0, limit)) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(character);
    } else {
      shown.append("\\x").push_back(Digits[byte >> 4]);
      shown.push_back(Digits[byte & 0xF]);
    }
  }
  if (line.size() > limit) shown.append("...");
  return shown;
}
