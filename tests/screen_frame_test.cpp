/*
 * Draws the empty frame once for each test on a freshly reset console and checks its cells, its
 * colours and the status text kept in Program. The fixture resets console and state before
 * DrawScreenFrame, so nothing from an earlier test can show through. One golden screen covers the
 * whole picture, and the other tests name the part that is wrong.
 */
#include "driver/screen/screen_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen/screen_model.h"
#include "golden.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

class ScreenFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTestConsole();
    ResetProgramState();
    DrawScreenFrame();
  }
};

// The attribute pairs of a row whose columns 2-79 alone are highlighted.
std::string HighlightedBetweenBorders() {
  // 07 is the normal attribute and 70 the highlighted one, written as hex pairs with a blank
  // between. The borders in columns 1 and 80 stay normal.
  std::string pairs = "07";
  for (int column = 2; column <= 79; ++column) pairs += " 70";
  return pairs + " 07";
}

TEST_F(ScreenFrameTest, MatchesTheGoldenScreen) { EXPECT_TRUE(MatchesGolden("frame")); }

TEST_F(ScreenFrameTest, NothingScrolledAndRowTwentyFiveBlank) {
  // Had the screen scrolled, the top left corner would have left row 1.
  EXPECT_EQ(ScreenCells(1, 1, 2), "\xC9\xCD");
  EXPECT_EQ(ScreenCells(24, 79, 80), "\xCD\xBC");
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
}

TEST_F(ScreenFrameTest, OnlyTheTextOfRowsTwoThreeAndTwentyThreeIsHighlighted) {
  for (int row : {2, 3, 23}) {
    EXPECT_EQ(ScreenRowAttributes(row), HighlightedBetweenBorders()) << "row " << row;
    EXPECT_EQ(ScreenRowText(row)[0], '\xBA');
    EXPECT_EQ(ScreenRowText(row)[79], '\xBA');
  }
  EXPECT_EQ(Screen.attribute, NormalAttribute);
}

TEST_F(ScreenFrameTest, StatusLineIsBuiltFromItsFivePieces) {
  const std::string expected = std::string(" HEX INPUT FILE SELECTION :-  ") + '\x18' + ": CURSER UP  " +
                               '\x19' + ": CURSER DOWN" + std::string(20, ' ');
  // 78 characters fill columns 2 to 79 exactly.
  EXPECT_EQ(Program.StatusLine, expected);
  EXPECT_EQ(Program.StatusLine.size(), 78U);
  EXPECT_EQ(ScreenCells(23, 2, 79), expected);
}

TEST_F(ScreenFrameTest, DividersMeetThePanelDivider) {
  // The panel divider stands in column 70, so the lines on rows 4 and 22 need their junctions
  // there.
  EXPECT_EQ(ScreenCells(4, 69, 71), "\xCD\xCB\xCD");
  EXPECT_EQ(ScreenCells(22, 69, 71), "\xCD\xCA\xCD");
  EXPECT_EQ(ScreenCells(4, 1, 1) + ScreenCells(4, 80, 80), "\xCC\xB9");
  for (int row = 5; row <= 21; ++row) {
    const std::string expected = "\xBA" + std::string(68, ' ') + "\xBA" + std::string(9, ' ') + "\xBA";
    EXPECT_EQ(ScreenRowText(row), expected) << "row " << row;
  }
}

TEST(ScreenFrameTexts, FitBetweenTheBorders) {
  EXPECT_EQ(BannerLine.size(), 78U);
  EXPECT_LE(ContactLine.size(), 78U);
}

}  // namespace
