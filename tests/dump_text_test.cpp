// The text that makes a kit dump: its escapes, its range, and the range
// filled in.
#include "receive/dump_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/text_escapes.h"

namespace {

struct RangeCase {
  const char* text;
  bool read;
  std::uint32_t first;
  std::uint32_t last;
};

// Both ends need one to eight hex digits in either case, with no spaces, and the first may not lie
// above the last. Equal ends make a range of one byte.
TEST(DumpText, ReadsARangeOfHexAddresses) {
  const std::vector<RangeCase> cases = {
      {"8000-80FF", true, 0x8000, 0x80FF},
      {"0-f", true, 0, 0xF},
      {"12345678-FFFFFFFF", true, 0x12345678, 0xFFFFFFFF},
      {"8000-8000", true, 0x8000, 0x8000},
      {"80FF-8000", false, 0, 0},
      {"8000", false, 0, 0},
      {"-8000", false, 0, 0},
      {"8000-", false, 0, 0},
      {"123456789-1", false, 0, 0},
      {"80G0-8100", false, 0, 0},
      {"8000 - 8100", false, 0, 0},
  };
  for (const RangeCase& test : cases) {
    SCOPED_TRACE(test.text);
    AddressRange range;
    ASSERT_EQ(ReadAddressRange(test.text, range), test.read);
    // A refused text says nothing about the range, so its zeros are not compared.
    if (!test.read) continue;
    EXPECT_EQ(range.first, test.first);
    EXPECT_EQ(range.last, test.last);
  }
}

// The dump text takes the escapes of every text for the kit.
TEST(DumpText, ReadsItsEscapes) {
  // DecodeEscapes returns an empty string on success and a problem otherwise. It leaves {start}
  // and {end} alone; DumpTextFor fills them in later.
  std::string bytes;
  ASSERT_EQ(DecodeEscapes("D {start} {end}\\r", bytes), "");
  EXPECT_EQ(bytes, "D {start} {end}\r");
  ASSERT_EQ(DecodeEscapes("\\x1b\\t\\n\\\\x", bytes), "");
  EXPECT_EQ(bytes, "\x1b\t\n\\x");
  for (const char* bad : {"\\", "\\q", "\\x1", "\\xZZ"}) EXPECT_NE(DecodeEscapes(bad, bytes), "") << bad;
}

// Either placeholder is enough for TakesRange. Addresses are padded to four digits but never cut:
// 12 becomes 0012, and 12345 keeps its five.
TEST(DumpText, FillsInTheRange) {
  EXPECT_TRUE(TakesRange("D {start} {end}\r"));
  EXPECT_TRUE(TakesRange("D {end}"));
  EXPECT_FALSE(TakesRange("DUMP\r"));
  EXPECT_EQ(DumpTextFor("D {start} {end}\r", {0x8000, 0x80FF}), "D 8000 80FF\r");
  EXPECT_EQ(DumpTextFor("D{start},{start}+{end}", {0x12, 0x12345}), "D0012,0012+12345");
  EXPECT_EQ(RangeText({0, 0xFFFF}), "0000-FFFF");
}

}  // namespace
