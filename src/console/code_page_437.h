// Code page 437, the console's character set, and its host forms: each
// code's Unicode character, its UTF-8 bytes and an ASCII look-alike; the
// code of a Unicode character; and the reading of UTF-8 that a typed key
// and a host name need to find that character.
#pragma once

#include <cstddef>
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

// The length of the UTF-8 character that `lead` starts: 2, 3 or 4; 0 when
// it starts none (ASCII, a continuation byte, a lead no character has).
std::size_t Utf8Length(unsigned char lead);
// True for a byte that continues a UTF-8 character (10xxxxxx).
bool IsUtf8Continuation(char byte);
// The character of the UTF-8 sequence `bytes`, as long as its lead says,
// its other bytes continuation bytes (the caller has looked). An overlong
// form gives a character below the smallest of its length.
char32_t DecodeUtf8(std::string_view bytes);
