// The typed line: its one-item rule, the editing keys, the echo, the
// repeat after a malformed answer and the break key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen/screen_model.h"
#include "console/screen/typed_item.h"
#include "console/stop/errors.h"
#include "test_console.h"

namespace {
// The break tests open the device. TearDown closes it again even when an exception leaves the test
// body, so no later test starts with it open.
class TypedLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConsole(); }
  void TearDown() override { CloseConsoleDevice(); }
};

// The row from a 1-based column up to its last character that is not blank. On a blank row
// find_last_not_of gives npos, and adding 1 wraps to 0, which yields an empty string. Blanks typed
// at the end of a line therefore cannot be seen through this helper.
std::string RowTail(int row, int fromColumn) {
  std::string text = ScreenRowText(row).substr(static_cast<std::size_t>(fromColumn - 1));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

constexpr PcKey Key(std::uint8_t scanCode) { return PcKey::Extended(scanCode); }
constexpr PcKey Enter = PcKey::Ordinary(13);
constexpr PcKey Backspace = PcKey::Ordinary(8);
constexpr PcKey Tab = PcKey::Ordinary(9);
constexpr PcKey Escape = PcKey::Ordinary(27);

// Each string is typed; each key is pressed; in the order given. Both
// constructors are implicit so that a script lists strings and keys alike.
struct Step {
  Step(const char* text) : typing(text) {}
  Step(PcKey k) : key(k) {}
  std::string typing;
  // A step made from a string keeps this default key, whose kind None tells QueueScript to type
  // the string instead.
  PcKey key{};
};

void QueueScript(const std::vector<Step>& script) {
  for (const Step& step : script) {
    if (step.key.kind == KeyKind::None)
      QueueTyping(step.typing);
    else
      QueueKey(step.key);
  }
}
}  // namespace

// ---- The one item of a line -------------------------------------------------------

TEST(TypedItem, TakesTheOneItemOrAsksForTheLineAgain) {
  struct Case {
    const char* line;
    bool taken;
    const char* item;
  };
  const Case cases[] = {
      {"", true, ""},
      {"    ", true, ""},
      {"PROG", true, "PROG"},
      {"   PROG.HEX   ", true, "PROG.HEX"},
      {"MY PROG", true, "MY PROG"},  // blanks inside stay
      {"\"A,B\"", true, "A,B"},
      {"  \" padded \"   ", true, " padded "},  // blanks inside quotes stay
      {"\"\"", true, ""},
      {"\"unclosed, to the end ", true, "unclosed, to the end "},
      {"AB\"C", true, "AB\"C"},  // a quote after the start is an ordinary character
      {"A,B", false, ""},
      {"PROG,", false, ""},
      {",PROG", false, ""},
      {"\"AB\"C", false, ""},
      {"\"AB\" ,", false, ""},
  };
  for (const Case& c : cases) {
    // Starts with a value that no case expects, so a line that is taken without setting the item
    // fails, even where the item should be empty.
    std::string item = "unchanged";
    EXPECT_EQ(TakeTypedItem(c.line, item), c.taken) << c.line;
    // For a refused line just the return value is checked; what the item then holds is left open.
    if (c.taken) {
      EXPECT_EQ(item, c.item) << c.line;
    }
  }
}

// ---- Editing keys -------------------------------------------------------------------

struct EditCase {
  const char* what;
  std::vector<Step> script;  // Enter follows
  const char* result;
  const char* echo;  // row 5 from column 10 after Enter
  // A case that leaves this out demands that no key beeps.
  int beeps = 0;
};

// The result is the item taken from the line, while the echo is the line as it stands on the
// screen, so the two can differ: a quoted item loses its quotes in the result alone, and leading
// blanks show only in the echo.
TEST_F(TypedLineTest, EditingKeysChangeTheLineAsTyped) {
  // Tab stops count from the start of the line, not from the screen column. The line starts in
  // column 10, yet a Tab typed first gives 8 blanks, and one after AB gives 6. In the Ctrl-End
  // case, Ctrl-Right goes from H to W, so WORLD is erased and the blank left after HELLO is
  // trimmed from both the result and the echo. Two Ctrl-Lefts from the end of ONE TWO THREE stop
  // at the T of TWO, where BIG is inserted.
  const EditCase cases[] = {
      {"plain typing", {"HELLO"}, "HELLO", "HELLO"},
      {"backspace", {"HELLX", Backspace, "O"}, "HELLO", "HELLO"},
      {"backspace at the start", {Backspace, "A"}, "A", "A"},
      {"typing overwrites at first", {"HELLX", Key(ScanCode::Left), "O"}, "HELLO", "HELLO"},
      {"insert",
       {"HLLO", Key(ScanCode::Home), Key(ScanCode::Right), Key(ScanCode::Insert), "E"},
       "HELLO",
       "HELLO"},
      {"insert twice is overwrite",
       {"ABC", Key(ScanCode::Home), Key(ScanCode::Insert), Key(ScanCode::Insert), "X"},
       "XBC",
       "XBC"},
      {"delete",
       {"HEXLLO", Key(ScanCode::Home), Key(ScanCode::Right), Key(ScanCode::Right), Key(ScanCode::Delete)},
       "HELLO",
       "HELLO"},
      {"delete at the end", {"AB", Key(ScanCode::Delete)}, "AB", "AB"},
      {"end", {"HELL", Key(ScanCode::Home), Key(ScanCode::End), "O"}, "HELLO", "HELLO"},
      {"right stops at the end", {"AB", Key(ScanCode::Right), "C"}, "ABC", "ABC"},
      {"left stops at the start", {"AB", Key(ScanCode::Home), Key(ScanCode::Left), "X"}, "XB", "XB"},
      {"ctrl-left by word",
       {"ONE TWO THREE", Key(ScanCode::CtrlLeft), Key(ScanCode::CtrlLeft), Key(ScanCode::Insert), "BIG "},
       "ONE BIG TWO THREE",
       "ONE BIG TWO THREE"},
      {"ctrl-right by word",
       {"ONE  TWO", Key(ScanCode::Home), Key(ScanCode::CtrlRight), "X"},
       "ONE  XWO",
       "ONE  XWO"},
      {"ctrl-right at the last word",
       {"ONE", Key(ScanCode::Home), Key(ScanCode::CtrlRight), "S"},
       "ONES",
       "ONES"},
      {"ctrl-end erases to the end",
       {"HELLO WORLD", Key(ScanCode::Home), Key(ScanCode::CtrlRight), Key(ScanCode::CtrlEnd)},
       "HELLO",
       "HELLO"},
      {"esc erases all", {"WRONG", Escape, "OK"}, "OK", "OK"},
      {"tab types blanks to the next stop", {"AB", Tab, "C"}, "AB      C", "AB      C"},
      {"tab from a stop", {Tab, "X"}, "X", "        X"},
      {"function keys do nothing",
       {"A", Key(ScanCode::F1), Key(ScanCode::F10), Key(ScanCode::F11), Key(ScanCode::F12), "B"},
       "AB",
       "AB"},
      {"other extended keys beep", {"A", Key(ScanCode::Up), Key(ScanCode::PageDown), "B"}, "AB", "AB", 2},
      {"control characters beep", {"A", PcKey::Ordinary(1), PcKey::Ordinary(0), "B"}, "AB", "AB", 2},
      {"characters above 127 are typed", {"\x80\xE1"}, "\x80\xE1", "\x80\xE1"},
      {"blanks only", {"   "}, "", ""},
      {"quoted item", {"\"A, B\""}, "A, B", "\"A, B\""},
  };
  for (const EditCase& c : cases) {
    // The fixture resets the console once for the whole test, so each case must do it again;
    // otherwise beeps and echoed text of the case before would be counted too.
    ResetTestConsole();
    PlaceCursor(5, 10);
    QueueScript(c.script);
    QueueKey(Enter);
    EXPECT_EQ(ReadTypedLine(), c.result) << c.what;
    EXPECT_EQ(RowTail(5, 10), c.echo) << c.what;
    EXPECT_EQ(BeepCount(), c.beeps) << c.what;
    // The line has to end at the Enter with every scripted key used.
    EXPECT_EQ(KeysLeft(), 0u) << c.what;
  }
}

TEST_F(TypedLineTest, EnterEndsWithALineEndAndHidesTheCursor) {
  PlaceCursor(5, 10);
  // The "\r" at the end is queued as key 13, the same key as Enter.
  QueueTyping("ABC\r");
  ReadTypedLine();
  EXPECT_EQ(Screen.cursorRow, 6);
  EXPECT_EQ(Screen.cursorColumn, 1);
  EXPECT_FALSE(Screen.cursorVisible);
}

TEST_F(TypedLineTest, WhileTypingTheCursorShowsAtTheEditPosition) {
  PlaceCursor(5, 10);
  QueueTyping("ABCD");
  QueueKeys({Key(ScanCode::Left), Key(ScanCode::Left)});
  // The script has no Enter, so the read runs out of keys and throws in the middle of editing.
  // That leaves the screen model as it was at the last key wait.
  EXPECT_THROW(ReadTypedLine(), KeyScriptExhausted);
  EXPECT_TRUE(Screen.cursorVisible);
  EXPECT_EQ(Screen.cursorRow, 5);
  // ABCD from column 10 leaves the cursor in column 14, and two Lefts bring it to 12.
  EXPECT_EQ(Screen.cursorColumn, 12);
}

TEST_F(TypedLineTest, EveryKeyWaitShowsTheScreenFirst) {
  QueueTyping("AB\r");
  ReadTypedLine();
  // Three keys are read, A, B and Enter, with one exact show for each wait.
  EXPECT_EQ(ExactShowCount(), 3);
}

TEST_F(TypedLineTest, EchoTakesTheCurrentAttribute) {
  // Has to follow the reset in SetUp, which puts the normal colours back.
  SetColours(0, 15, 0);
  PlaceCursor(5, 10);
  QueueTyping("AB\r");
  ReadTypedLine();
  EXPECT_EQ(ReadScreenAttribute(5, 10), HighlightAttribute);
  EXPECT_EQ(ReadScreenAttribute(5, 11), HighlightAttribute);
}

// ---- Long lines ----------------------------------------------------------------------

TEST_F(TypedLineTest, AtMost255CharactersAreTaken) {
  PlaceCursor(13, 50);
  QueueTyping(std::string(300, 'A') + "\r");
  EXPECT_EQ(ReadTypedLine(), std::string(255, 'A'));
  // Of the 300 characters 255 fit, and each of the other 45 is refused with a beep.
  EXPECT_EQ(BeepCount(), 45);
  // The 255 characters wrap over four rows: 31 in columns 50 to 80, then 80, 80 and 64. Enter then
  // moves from row 16 to row 17.
  EXPECT_EQ(RowTail(13, 50), std::string(31, 'A'));
  EXPECT_EQ(RowTail(14, 1), std::string(80, 'A'));
  EXPECT_EQ(RowTail(15, 1), std::string(80, 'A'));
  EXPECT_EQ(RowTail(16, 1), std::string(64, 'A'));
  EXPECT_EQ(Screen.cursorRow, 17);
}

TEST_F(TypedLineTest, AFullLineRefusesInsertedCharactersAndTabs) {
  QueueTyping(std::string(255, 'A'));
  // In insert mode both B and the Tab would lengthen the full line, so each beeps. The second
  // Insert returns to overwriting, where C replaces the first A and the length stays 255.
  QueueKeys({Key(ScanCode::Home), Key(ScanCode::Insert), PcKey::Ordinary('B'), Tab, Key(ScanCode::Insert)});
  QueueTyping("C\r");
  EXPECT_EQ(ReadTypedLine(), "C" + std::string(254, 'A'));
  EXPECT_EQ(BeepCount(), 2);
}

TEST_F(TypedLineTest, ALineEndingInColumn80MovesDownOnceOnEnter) {
  PlaceCursor(5, 71);
  // Ten characters from column 71 end exactly in column 80. The wrap and Enter's line end must not
  // both count, or the cursor would be on row 7.
  QueueTyping("0123456789\r");
  EXPECT_EQ(ReadTypedLine(), "0123456789");
  EXPECT_EQ(Screen.cursorRow, 6);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

// The line scrolls once when it passes column 80 of row 24, and Enter's line
// end scrolls once more.
TEST_F(TypedLineTest, ALineGrowingPastRow24ScrollsRows1To24) {
  for (int row : {1, 2, 3, 25}) {
    PlaceCursor(row, 1);
    WriteText("row " + std::to_string(row), NoLineEnd);
  }
  PlaceCursor(24, 71);
  QueueTyping("ABCDEFGHIJKLMNO\r");
  EXPECT_EQ(ReadTypedLine(), "ABCDEFGHIJKLMNO");
  // Two scrolls in all move row 3 to row 1. A to J, typed in columns 71 to 80 of row 24, end on
  // row 22, and KLMNO, typed after the first scroll, ends on row 23. Row 25 stays where it is.
  EXPECT_EQ(RowTail(1, 1), "row 3");
  EXPECT_EQ(RowTail(22, 71), "ABCDEFGHIJ");
  EXPECT_EQ(RowTail(23, 1), "KLMNO");
  EXPECT_EQ(RowTail(24, 1), "");
  EXPECT_EQ(RowTail(25, 1), "row 25");
}

// Row 25 does not scroll, so a line typed there is moved up to row 24 first.
TEST_F(TypedLineTest, ALineStartedOnRow25IsTypedOnRow24) {
  PlaceCursor(2, 1);
  WriteText("row 2", NoLineEnd);
  PlaceCursor(25, 1);
  WriteText("status: ", NoLineEnd);
  QueueTyping("AB");
  EXPECT_THROW(ReadTypedLine(), KeyScriptExhausted);
  // Moving the line up from row 25 scrolls the rows above once, so the text of row 2 is now on row
  // 1.
  EXPECT_EQ(RowTail(1, 1), "row 2");
  // The prompt takes 8 columns, so typing goes on in column 9, but on row 24. Row 25 keeps its own
  // copy of the prompt without the typed text.
  EXPECT_EQ(RowTail(24, 9), "AB");
  EXPECT_EQ(RowTail(25, 1), "status:");
}

TEST_F(TypedLineTest, ALineStartedAfterAFullRowStartsOnTheNextRow) {
  PlaceCursor(5, 1);
  // Fills row 5 through column 80, so that the next character belongs in column 1 of row 6.
  WriteText(std::string(80, '-'), NoLineEnd);
  QueueTyping("AB\r");
  ReadTypedLine();
  EXPECT_EQ(RowTail(6, 1), "AB");
  EXPECT_EQ(Screen.cursorRow, 7);
}

TEST_F(TypedLineTest, ShorteningTheLineBlanksWhatWasEchoed) {
  PlaceCursor(5, 75);
  // A to F fill columns 75 to 80 and G to J wrap to row 6. After Escape both rows must be blanked,
  // though the new line needs a single cell.
  QueueTyping("ABCDEFGHIJ");
  QueueKeys({Escape});
  QueueTyping("Z\r");
  EXPECT_EQ(ReadTypedLine(), "Z");
  EXPECT_EQ(RowTail(5, 75), "Z");
  EXPECT_EQ(RowTail(6, 1), "");
}

// ---- Malformed lines -----------------------------------------------------------------

TEST_F(TypedLineTest, AMalformedLineIsTypedAgainAfterRedoFromStart) {
  PlaceCursor(13, 50);
  QueueTyping("A,B\rGOOD\r");
  EXPECT_EQ(ReadTypedLine(), "GOOD");
  EXPECT_EQ(RowTail(13, 50), "A,B");
  // The refused Enter ends row 13, one row stays blank, and the message stands on row 15. The new
  // answer starts in column 1 of row 16, not in column 50 where the first one began.
  EXPECT_EQ(RowTail(14, 1), "");
  EXPECT_EQ(RowTail(15, 1), "Redo from start");
  EXPECT_EQ(RowTail(16, 1), "GOOD");
  EXPECT_EQ(Screen.cursorRow, 17);
  EXPECT_EQ(BeepCount(), 0);
}

TEST_F(TypedLineTest, RedoFromStartOnRow24ScrollsAsOtherText) {
  PlaceCursor(24, 10);
  QueueTyping("\"A\"B\rX\r");
  EXPECT_EQ(ReadTypedLine(), "X");
  // Four line ends each scroll by one: the refused Enter, the blank row, the end of the message
  // and the second Enter. The first answer thus goes from row 24 to 20, the message is moved by
  // the last two to row 22, and X by the last one to row 23.
  EXPECT_EQ(RowTail(20, 10), "\"A\"B");
  EXPECT_EQ(RowTail(22, 1), "Redo from start");
  EXPECT_EQ(RowTail(23, 1), "X");
  EXPECT_EQ(Screen.cursorRow, 24);
}

// ---- The break key -------------------------------------------------------------------

// The stop writes "*Break*" at the cursor, which stands after the text
// typed so far wherever the edit position was.
TEST_F(TypedLineTest, BreakEndsTheProgramRightAfterTheTypedText) {
  OpenConsoleDevice();
  PlaceCursor(5, 10);
  QueueTyping("ABC");
  QueueKeys({Key(ScanCode::Home), PcKey::BreakKey()});
  QueueTyping(" ");  // for the key wait of the stop
  try {
    ReadTypedLine();
    // Reached only when the read returns normally. The try block is used in place of EXPECT_THROW
    // because the exit status is checked as well.
    ADD_FAILURE() << "the line was read";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_FALSE(Screen.cursorVisible);
  // ABC takes columns 10 to 12, so the message begins in column 13, although Home had put the edit
  // position back to column 10.
  EXPECT_EQ(RowTail(5, 10), "ABC*Break*");
  // The blank queued last must have been used up by the key wait of the stop.
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(TypedLineTest, BreakAfterALineEndingInColumn80WritesOnTheNextRow) {
  OpenConsoleDevice();
  PlaceCursor(5, 78);
  QueueTyping("ABC");
  // The blank answers the key wait of the stop; without it the script would run out and
  // KeyScriptExhausted would be thrown instead of ProgramExit.
  QueueKeys({PcKey::BreakKey(), PcKey::Ordinary(' ')});
  EXPECT_THROW(ReadTypedLine(), ProgramExit);
  // ABC fills columns 78 to 80, which leaves no room on row 5, so the message starts in column 1
  // of row 6.
  EXPECT_EQ(RowTail(5, 78), "ABC");
  EXPECT_EQ(RowTail(6, 1), "*Break*");
}
