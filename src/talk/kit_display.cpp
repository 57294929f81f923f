/*
 * Copies the kit's bytes into a new string, spelling out in hex those a terminal might act on.
 */
#include "talk/kit_display.h"

namespace {

bool ShownAsItIs(unsigned char byte) {
  if (byte >= 0x20 && byte < 0x7F) return true;
  return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t' || byte == '\a';
}

}  // namespace

std::string ShowableKitText(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(bytes.size());
  for (const char character : bytes) {
    // Where char is signed, 9Ch would be negative and index before Digits; unsigned, it gives 9,
    // then C.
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
