// What the conversion and the checks read alike in a HEX line: the value of
// a hex digit, and the byte order mark some editors put before the first.
#pragma once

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
