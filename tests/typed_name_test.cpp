#include "select/typed_name.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen/screen_model.h"
#include "driver/screen/screen_frame.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

class TypedNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTestConsole();
    ResetProgramState();
    DrawScreenFrame();
  }
};

struct NameCase {
  const char* answer;
  const char* hexFileName;  // "" when the answer is refused
};

// The answers as the typed line returns them, and the name each gives.
constexpr NameCase NameCases[] = {
    {"PROG", "PROG.HEX"},
    {"prog", "prog.HEX"},  // appended text upper case, letters as typed
    {"PROG.HEX", "PROG.HEX"},
    {"C:\\WORK\\PROG", "C:\\WORK\\PROG.HEX"},
    {"C:\\WORK\\PROG.HEX", "C:\\WORK\\PROG.HEX"},
    {"PROG.HEXA", "PROG.HEXA"},  // only three characters are tested
    {"A.HEX.BAK", "A.HEX.BAK"},  // the first dot decides
    {"PROG.hex", ""},            // the test is case-sensitive
    {"PROG.TXT", ""},
    {"PROG.HE", ""},
    {"PROG.", ""},
    {"..\\PROG.HEX", ""},          // the first dot is the parent-directory mark
    {"C:\\MY.DIR\\PROG.HEX", ""},  // the first dot is in a directory name
};

class TypedNameRuleTest : public TypedNameTest, public ::testing::WithParamInterface<NameCase> {};

// A refused answer is followed by OK, which ends the questions.
TEST_P(TypedNameRuleTest, GivesTheNameOrRefusesWithABeep) {
  const NameCase& c = GetParam();
  QueueTyping(std::string(c.answer) + "\r");
  QueueTyping("OK\r");
  EnterHexFileName();
  const bool refused = std::string(c.hexFileName).empty();
  EXPECT_EQ(Program.HexFileName, refused ? "OK.HEX" : c.hexFileName);
  EXPECT_EQ(BeepCount(), refused ? 1 : 0);
  EXPECT_EQ(KeysLeft(), refused ? 0U : 3U);
}

INSTANTIATE_TEST_SUITE_P(WorkedResults, TypedNameRuleTest, ::testing::ValuesIn(NameCases));

TEST_F(TypedNameTest, EmptyAnswersBeepWithoutBlanking) {
  for (const char* answer : {"\r", "   \r"}) {
    ResetTestConsole();
    DrawScreenFrame();
    QueueTyping(answer);
    EXPECT_THROW(EnterHexFileName(), KeyScriptExhausted);
    EXPECT_EQ(BeepCount(), 1);
    // The question stands as written; a blanking would have wiped it.
    EXPECT_EQ(ScreenCells(13, 10, 49), "ENTER THE FILE NAME WITH .HEX EXTENSION=");
  }
}

TEST_F(TypedNameTest, ReportIsHighlightedOnRowTwentyOne) {
  QueueTyping("PROG\r");
  EnterHexFileName();
  EXPECT_EQ(ScreenCells(21, 3, 26), "FILES *.HEX NOT FOUND.. ");
  for (int column = 3; column <= 26; ++column) EXPECT_EQ(ReadScreenAttribute(21, column), HighlightAttribute);
  EXPECT_EQ(ReadScreenAttribute(21, 27), NormalAttribute);
  EXPECT_EQ(Screen.attribute, NormalAttribute);
}

TEST_F(TypedNameTest, AcceptanceBlanksColumnsThreeToSixtyTwo) {
  QueueTyping("A23456789012345678901234567890\r");  // echoed up to column 79
  EnterHexFileName();
  EXPECT_EQ(ScreenCells(13, 1, 62), "\xBA" + std::string(61, ' '));
  EXPECT_EQ(ScreenCells(13, 63, 79), "45678901234567890");
  EXPECT_EQ(Screen.cursorRow, 14);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

TEST_F(TypedNameTest, RefusalAsksAgainKeepingALongAnswersTail) {
  QueueTyping("ABCDEFGHIJKLMNOPQRSTU.TXT\r");  // columns 50-74
  EXPECT_THROW(EnterHexFileName(), KeyScriptExhausted);
  EXPECT_EQ(ScreenCells(13, 10, 49), "ENTER THE FILE NAME WITH .HEX EXTENSION=");
  EXPECT_EQ(ScreenCells(13, 50, 67), std::string(18, ' '));
  EXPECT_EQ(ScreenCells(13, 68, 74), "STU.TXT");
  EXPECT_EQ(Screen.cursorRow, 13);
  EXPECT_EQ(Screen.cursorColumn, 50);
}

}  // namespace
