/*
 * Rewrites text in one pass from left to right, each step consuming one byte or one whole UTF-8
 * sequence. Sequences are recognised before raw C1 bytes are looked for, since continuation bytes
 * fall in the same 80h to 9Fh range.
 */
#include "console/visible_text.h"

namespace {
constexpr unsigned char Delete = 0x7F;

bool IsC1Control(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

// The length of the UTF-8 sequence that starts at `at`; 0 when none does.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // Leads F5h to FFh got length 3 above and are turned away here, as is a sequence cut off by the
  // end of the text.
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

void AppendHexByte(std::string& to, unsigned char byte) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  to.append("\\x").push_back(Digits[byte >> 4]);
  to.push_back(Digits[byte & 0x0F]);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n' || (byte >= 0x20 && byte < Delete)) {
      visible.push_back(text[at++]);
    } else if (byte < 0x20 || byte == Delete) {
      visible.push_back('^');
      // Flipping bit 6 gives the caret letter: 1Bh becomes 5Bh, "[", and 7Fh becomes 3Fh, "?".
      visible.push_back(static_cast<char>(byte ^ 0x40));
      ++at;
    } else if (const std::size_t length = Utf8Length(text, at);
               length == 2 && byte == 0xC2 && IsC1Control(static_cast<unsigned char>(text[at + 1]))) {
      // After C2h the second byte equals the code point, so C2h 9Bh prints as \x9B, like a raw
      // 9Bh.
      AppendHexByte(visible, static_cast<unsigned char>(text[at + 1]));
      at += 2;
    } else if (length > 0) {
      visible.append(text.substr(at, length));
      at += length;
    } else {
      if (IsC1Control(byte))
        AppendHexByte(visible, byte);
      else
        visible.push_back(text[at]);
      // Only one byte is passed over, so a control character after a broken lead is still seen.
      ++at;
    }
  }
  return visible;
}
