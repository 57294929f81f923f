// What a terminal session shows of the kit's bytes and sends of the keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "talk/kit_display.h"
#include "talk/kit_log.h"
#include "talk/typed_keys.h"

namespace {

using namespace std::string_literals;

// Both members are std::string, so a length travels with the bytes and a case can hold a NUL.
struct ShownCase {
  std::string kit;
  std::string shown;
};

class KitDisplayTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(KitDisplayTest, ShowsControlsAsCodes) { EXPECT_EQ(ShowableKitText(GetParam().kit), GetParam().shown); }

// The s suffix on the NUL case keeps all three bytes; as a plain literal it would end at the NUL
// and give an empty string. "\x9b" stands apart from "2J" because a hex escape takes in every hex
// digit after it, and would swallow the 2.
INSTANTIATE_TEST_SUITE_P(
    Bytes, KitDisplayTest,
    ::testing::Values(ShownCase{"8000: 01 02\r\n>", "8000: 01 02\r\n>"},  // text and line ends as they are
                      ShownCase{"\b\t\a", "\b\t\a"},                      // BS, TAB and BEL too
                      ShownCase{"\x1b[2J", "<1B>[2J"},  // an escape sequence shown, not obeyed
                      ShownCase{"\x1b]0;T\x07", "<1B>]0;T\a"},
                      ShownCase{"\0\x0c\x7f"s, "<00><0C><7F>"},  // NUL, form feed, DEL
                      ShownCase{"\x9b"
                                "2J\xff",
                                "<9B>2J<FF>"}));  // an 8-bit CSI and a high byte

// `left` and `hexViewToggles` are what the session is to act on itself; a case that leaves out the
// count expects no toggles.
struct TypedCase {
  std::string typed;
  EnterSends enter;
  std::string forKit;
  bool left;
  int hexViewToggles = 0;
};

class TypedKeysTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeysTest, GoesToTheKitAsTyped) {
  const TypedKeys keys = TypedForKit(GetParam().typed, GetParam().enter);
  EXPECT_EQ(keys.forKit, GetParam().forKit);
  EXPECT_EQ(keys.left, GetParam().left);
  EXPECT_EQ(keys.hexViewToggles, GetParam().hexViewToggles);
}

// Typing D, Ctrl-], G sends only D: what follows the leaving key is dropped. The hex view's key is
// taken out too, but typing goes on after it, so D, two toggles, G sends DG with a count of 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKeysTest,
    ::testing::Values(TypedCase{"G 8000\r", EnterSends::CarriageReturn, "G 8000\r", false},
                      TypedCase{"G 8000\r", EnterSends::LineFeed, "G 8000\n", false},
                      TypedCase{"G 8000\r", EnterSends::Both, "G 8000\r\n", false},
                      TypedCase{"\x03", EnterSends::CarriageReturn, "\x03", false},  // Ctrl-C is the kit's
                      TypedCase{"D\x1dG", EnterSends::CarriageReturn, "D", true},    // Ctrl-] leaves at once
                      TypedCase{"D\x1c\x1cG", EnterSends::CarriageReturn, "DG", false,
                                2}));  // the hex view's key

// The column counts the bytes already on the current line, so that a line can go on from one call
// to the next.
struct HexViewCase {
  std::string kit;
  int columnBefore;
  std::string shown;
  int columnAfter;
};

class HexViewTest : public ::testing::TestWithParam<HexViewCase> {};

TEST_P(HexViewTest, ShowsEachByteInHex) {
  int column = GetParam().columnBefore;
  EXPECT_EQ(HexViewText(GetParam().kit, column), GetParam().shown);
  EXPECT_EQ(column, GetParam().columnAfter);
}

// From column 15, 1B is the sixteenth byte and ends the line; FF then opens a new one, leaving
// column 1. Empty input leaves the column at 3.
INSTANTIATE_TEST_SUITE_P(
    Bytes, HexViewTest,
    ::testing::Values(HexViewCase{"OK\r\n>", 0, "4F 4B 0D 0A \r\n3E ", 1},  // a new line after LF
                      HexViewCase{"\x1b\xff", 15, "1B \r\nFF ", 1},         // and after 16 bytes
                      HexViewCase{""s, 3, "", 3}));

struct StampCase {
  std::string kit;
  bool atLineStart;
  std::string logged;
  bool atLineStartAfter;
};

class StampedLinesTest : public ::testing::TestWithParam<StampCase> {};

// The stamp is passed in, so a fixed "T " makes the result independent of the clock.
TEST_P(StampedLinesTest, EachLineBeginsWithItsTime) {
  bool atLineStart = GetParam().atLineStart;
  EXPECT_EQ(StampedLines(GetParam().kit, atLineStart, "T "), GetParam().logged);
  EXPECT_EQ(atLineStart, GetParam().atLineStartAfter);
}

// With the flag false, "rest" gets no stamp; its LF sets the flag, "next" is stamped, and the flag
// ends false because that line is still open.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StampedLinesTest,
    ::testing::Values(StampCase{"A\r\nB\r\n", true, "T A\r\nT B\r\n", true},      // each line, CR kept
                      StampCase{"rest\r\nnext", false, "rest\r\nT next", false},  // a line begun before
                      StampCase{"\n\n", true, "T \nT \n", true}));

// The size is asserted first, since a shorter stamp would make the indexing below run past its
// end.
TEST(LogStampTest, IsDateTimeAndMillis) {
  const std::string stamp = LogStampNow();
  ASSERT_EQ(stamp.size(), std::string("2027-01-04 18:20:01.123 ").size());
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], ' ');
  EXPECT_EQ(stamp[19], '.');
  EXPECT_EQ(stamp.back(), ' ');
}

TEST(EnterSendsTest, TakesItsThreeNamesInAnyCase) {
  EXPECT_EQ(EnterSendsOf("cr"), EnterSends::CarriageReturn);
  EXPECT_EQ(EnterSendsOf("LF"), EnterSends::LineFeed);
  EXPECT_EQ(EnterSendsOf("CrLf"), EnterSends::Both);
  EXPECT_FALSE(EnterSendsOf("crcr"));
}

}  // namespace
