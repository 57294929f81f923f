/*
 * Two byte-by-byte renderings of the kit's output share one digit table: plain text, which keeps
 * no state, and hex, whose place on the line the caller holds between pieces.
 */
#include "talk/kit_display.h"

namespace {

constexpr char Digits[] = "0123456789ABCDEF";
constexpr int HexViewColumns = 16;

bool ShownAsItIs(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F) return true;
  return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t' || byte == '\a';
}

}  // namespace

std::string ShowableKitText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (const char character : bytes) {
    // Unsigned first: where char is signed, 9Bh would otherwise give a negative index into Digits.
    const auto byte = static_cast<unsigned char>(character);
    if (ShownAsItIs(byte)) {
      shown += character;
    } else {
      shown += '<';
      shown += Digits[byte >> 4];
      shown += Digits[byte & 0x0F];
      shown += '>';
    }
  }
  return shown;
}

std::string HexViewText(std::string_view bytes, int& column) {
  std::string shown;
  shown.reserve(bytes.size() * 3 + bytes.size() / 8);
  for (const char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    shown += Digits[byte >> 4];
    shown += Digits[byte & 0x0F];
    shown += ' ';
    // An LF as the sixteenth byte breaks the line once; `column` must come in below 16.
    if (++column == HexViewColumns || byte == '\n') {
      shown += "\r\n";
      column = 0;
    }
  }
  return shown;
}
