// Code page 437, the console's character set, and its host forms.
#pragma once

#include <cstdint>
#include <string_view>

// The Unicode character of a code's glyph (0 and 32 are a blank); every
// one lies in the 16-bit range.
char32_t Cp437ToUnicode(std::uint8_t code);
// The UTF-8 form of a character's glyph (0 and 32 are a blank).
std::string_view Cp437ToUtf8(std::uint8_t code);
// An ASCII look-alike, for terminals whose locale is not UTF-8.
char Cp437ToAscii(std::uint8_t code);
// The code page 437 byte of a typed Unicode character; -1 when it has none.
int Cp437FromUnicode(char32_t character);
