// Reading and writing the escapes of a text.
#include "profile/text_escapes.h"

#include <cstdint>

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";
constexpr std::string_view EscapesText = "the escapes are \\r, \\n, \\t, \\xHH and \\\\";

int DigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// The byte of "\xHH" at the start of `rest` (just past the x); -1 when the
// two hex digits are not there.
int HexByte(std::string_view rest) {
  if (rest.size() < 2) return -1;
  const int high = DigitValue(rest[0]);
  const int low = DigitValue(rest[1]);
  // Either digit may be -1, so both are tested before they are combined: "4" and "1" give 4 * 16 +
  // 1 = 65.
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

// An empty return means success. On a problem, `bytes` keeps what was decoded before the bad
// escape.
std::string DecodeEscapes(std::string_view written, std::string& bytes) {
  bytes.clear();
  for (std::size_t index = 0; index < written.size(); ++index) {
    const char character = written[index];
    if (character != '\\') {
      bytes += character;
      continue;
    }
    // Checked before the step to the next character, which would otherwise read past the end of
    // `written`.
    if (index + 1 >= written.size()) return std::string("a lone \\ at the end; ").append(EscapesText);
    const char kind = written[++index];
    if (kind == 'r') {
      bytes += '\r';
    } else if (kind == 'n') {
      bytes += '\n';
    } else if (kind == 't') {
      bytes += '\t';
    } else if (kind == '\\') {
      bytes += '\\';
    } else if (kind == 'x' && HexByte(written.substr(index + 1)) >= 0) {
      bytes += static_cast<char>(HexByte(written.substr(index + 1)));
      // Only the two digits are skipped here; the loop's own step leaves the last one. In "\x41B"
      // the index goes from 1 (the x) to 3, then to 4, the B.
      index += 2;
    } else if (kind == 'x') {
      return std::string("\\x needs two hex digits; ").append(EscapesText);
    } else {
      return std::string("\\").append(1, kind).append(" is not an escape; ").append(EscapesText);
    }
  }
  return {};
}

std::string EscapedText(std::string_view bytes) {
  std::string shown;
  for (const char character : bytes) {
    // A plain char may be signed, and then a byte such as E9 would be negative: it would compare
    // wrongly and give a negative index into HexDigits.
    const auto byte = static_cast<std::uint8_t>(character);
    if (character == '\r') {
      shown += "\\r";
    } else if (character == '\n') {
      shown += "\\n";
    } else if (character == '\t') {
      shown += "\\t";
    } else if (character == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Both digits are written even for small values, as DecodeEscapes takes exactly two: byte 01
      // followed by "2" becomes "\x012" and reads back as the same two bytes.
      shown.append("\\x").append(1, HexDigits[byte >> 4]).append(1, HexDigits[byte & 0xF]);
    } else {
      shown += character;
    }
  }
  return shown;
}
