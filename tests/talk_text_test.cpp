// What a terminal session shows of the kit's bytes and sends of the keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "talk/kit_display.h"
#include "talk/typed_keys.h"

namespace {

using namespace std::string_literals;

struct ShownCase {
  std::string kit;
  std::string shown;
};

class KitDisplayTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(KitDisplayTest, ShowsControlsAsCodes) { EXPECT_EQ(ShowableKitText(GetParam().kit), GetParam().shown); }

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

struct TypedCase {
  std::string typed;
  EnterSends enter;
  std::string forKit;
  bool left;
};

class TypedKeysTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeysTest, GoesToTheKitAsTyped) {
  bool left = false;
  EXPECT_EQ(TypedForKit(GetParam().typed, GetParam().enter, left), GetParam().forKit);
  EXPECT_EQ(left, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedKeysTest,
    ::testing::Values(TypedCase{"G 8000\r", EnterSends::CarriageReturn, "G 8000\r", false},
                      TypedCase{"G 8000\r", EnterSends::LineFeed, "G 8000\n", false},
                      TypedCase{"G 8000\r", EnterSends::Both, "G 8000\r\n", false},
                      TypedCase{"\x03", EnterSends::CarriageReturn, "\x03", false},  // Ctrl-C is the kit's
                      TypedCase{"D\x1dG", EnterSends::CarriageReturn, "D", true}));  // Ctrl-] leaves at once

TEST(EnterSendsTest, TakesItsThreeNamesInAnyCase) {
  EXPECT_EQ(EnterSendsOf("cr"), EnterSends::CarriageReturn);
  EXPECT_EQ(EnterSendsOf("LF"), EnterSends::LineFeed);
  EXPECT_EQ(EnterSendsOf("CrLf"), EnterSends::Both);
  EXPECT_FALSE(EnterSendsOf("crcr"));
}

}  // namespace
