// Hex digits read and written, for the lines a kit sends back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value of a hex digit of either case, or -1.
inline int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// The two digits from `position` as a byte; false when they are not both hex.
inline bool ReadHexByte(std::string_view text, std::size_t position, std::uint8_t& byte) {
  if (position + 2 > text.size()) return false;
  const int high = HexValue(text[position]);
  const int low = HexValue(text[position + 1]);
  if (high < 0 || low < 0) return false;
  byte = static_cast<std::uint8_t>(high * 16 + low);
  return true;
}

// The byte as two upper-case hex digits at the end of `text`.
inline void AppendHexByte(std::string& text, std::uint8_t byte) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  text.push_back(Digits[byte >> 4]);
  text.push_back(Digits[byte & 0xF]);
}

// `value` in upper-case hex, at least `digits` digits.
std::string HexNumberText(std::uint32_t value, int digits);

// A line from outside made fit to show on a terminal: control bytes and
// bytes above 7Eh as \xHH, and no more than `limit` characters of it.
std::string ShownLine(std::string_view line, std::size_t limit = 80);
