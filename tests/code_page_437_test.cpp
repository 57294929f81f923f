/*
 * Checks the conversions between code page 437, Unicode, UTF-8 and ASCII look-alikes. The round
 * trip takes each glyph through DecodeOne, a decoder of the test's own, and back to its code; the
 * other tests hold chosen inputs against fixed results.
 */
#include "console/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// Kept apart from DecodeUtf8, so that a mistake there cannot hide in the round trip. It takes one
// to three bytes and does not check them: C3 A9 gives 3 * 64 + 29h = E9h.
char32_t DecodeOne(std::string_view bytes) {
  // By way of unsigned char, as a signed char would spread its top bit over the whole char32_t.
  auto byte = [&](std::size_t at) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at])); };
  if (bytes.size() == 1) return byte(0);
  if (bytes.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// Every code but the two blanks (0 and 32) has a glyph of its own, and the
// glyph leads back to the code.
TEST(CodePage437Test, GlyphsRoundTripWhereOneToOne) {
  std::set<std::string> seen;
  for (int code = 1; code < 256; ++code) {
    if (code == 32) continue;
    std::string glyph(Cp437ToUtf8(static_cast<std::uint8_t>(code)));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(Cp437FromUnicode(DecodeOne(glyph)), code) << "code " << code;
  }
}

TEST(CodePage437Test, KnownGlyphs) {
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(Cp437ToUtf8(32), " ");
  EXPECT_EQ(Cp437ToUtf8(1), "☺");
  EXPECT_EQ(Cp437ToUtf8(24), "↑");
  EXPECT_EQ(Cp437ToUtf8(25), "↓");
  EXPECT_EQ(Cp437ToUtf8(127), "⌂");
  EXPECT_EQ(Cp437ToUtf8(130), "é");
  EXPECT_EQ(Cp437ToUtf8(201), "╔");
  EXPECT_EQ(Cp437ToUtf8(205), "═");
  EXPECT_EQ(Cp437ToUtf8(225), "ß");
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
}

TEST(CodePage437Test, AsciiLookAlikes) {
  const std::pair<int, char> cases[] = {{201, '+'}, {187, '+'}, {205, '='}, {186, '|'},
                                        {196, '-'}, {179, '|'}, {203, '+'}, {24, '^'},
                                        {25, 'v'},  {130, 'e'}, {0, ' '},   {'x', 'x'}};
  for (auto [code, ascii] : cases) EXPECT_EQ(Cp437ToAscii(static_cast<std::uint8_t>(code)), ascii) << code;
  // Beyond the chosen pairs, each of the 256 codes must give a printable character, 32 to 126.
  for (int code = 0; code < 256; ++code) {
    char ascii = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 32 && ascii < 127) << code;
  }
}

TEST(CodePage437Test, CharactersWithoutACodeAreRefused) {
  EXPECT_EQ(Cp437FromUnicode(U'中'), -1);
  EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
  EXPECT_EQ(Cp437FromUnicode(0x1F600), -1);
  EXPECT_EQ(Cp437FromUnicode(U'β'), 225);  // typed beta is the sharp s glyph
}

TEST(CodePage437Test, Utf8LengthsByTheLeadByte) {
  // C0 and C1 could only begin overlong forms, and F5 upwards would pass 10FFFFh, so they give 0
  // like ASCII and continuation bytes.
  const std::pair<unsigned, std::size_t> cases[] = {
      {0x41, 0}, {0x7F, 0}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
      {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
  };
  for (auto [lead, length] : cases) EXPECT_EQ(Utf8Length(static_cast<unsigned char>(lead)), length) << lead;
  EXPECT_TRUE(IsUtf8Continuation('\x80'));
  EXPECT_TRUE(IsUtf8Continuation('\xBF'));
  EXPECT_FALSE(IsUtf8Continuation('A'));
  EXPECT_FALSE(IsUtf8Continuation('\xC3'));
}

TEST(CodePage437Test, Utf8SequencesDecodeToTheirCharacters) {
  EXPECT_EQ(DecodeUtf8("\xC3\xA9"), U'é');
  EXPECT_EQ(DecodeUtf8("\xE2\x95\x94"), U'╔');
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), char32_t{0x1F600});
  // E0 adds nothing and each 81 gives 1, so the value is 1 * 64 + 1 = 41h.
  EXPECT_EQ(DecodeUtf8("\xE0\x81\x81"), char32_t{0x41});  // overlong: below 800h, for the caller to refuse
}

}  // namespace
