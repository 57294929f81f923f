// Hex text read and written. What the conversion and the checks read alike
// in a HEX line: the lenient value of a hex digit, and the byte order mark
// some editors put before the first. What is read strictly (the lines a kit
// sends back, a KIT file read again) and written (numbers in messages,
// Intel HEX records): a hex digit and byte, a number, and a line from
// outside made fit to show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The value the conversion gives a character where it reads a hex digit:
// "0"-"9", "A"-"F" and "a"-"f" their own. It refuses nothing: any other
// character keeps its code less 48, or less 55 above "9", so a blank is -16
// and "G" is 16.
constexpr int LenientHexDigit(char character) {
  const int code = static_cast<unsigned char>(character);
  if (code >= 'a' && code <= 'f') return code - 'a' + 10;
  return code - 48 > 9 ? code - 55 : code - 48;
}

// Two characters as the conversion reads a byte count.
constexpr int LenientHexPair(char high, char low) {
  return LenientHexDigit(high) * 16 + LenientHexDigit(low);
}

// UTF-8's byte order mark, never part of an Intel HEX file.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The first line of a file without the byte order mark it may start with.
constexpr std::string_view WithoutByteOrderMark(std::string_view firstLine) {
  return firstLine.starts_with(ByteOrderMark) ? firstLine.substr(ByteOrderMark.size()) : firstLine;
}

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
