// The screen model: where WriteText puts text, the control codes, scrolling,
// colours and the checks of the positioning routines.
#include "console/screen/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/stop/errors.h"
#include "test_console.h"

namespace {
class ScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConsole(); }
};

// A cursor place together with the pending wrap, so {3, 80, true} (column 80 filled, next row not
// yet begun) differs from {3, 80}.
struct Cursor {
  int row;
  int column;
  bool wrapPending = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor CursorNow() { return {Screen.cursorRow, Screen.cursorColumn, Screen.wrapPending}; }

std::string Repeated(char c, std::size_t count) { return std::string(count, c); }

// `length` characters read from (row, column) on along the rows.
std::string TextFrom(int row, int column, std::size_t length) {
  std::string text;
  // cell counts from 0 over the whole screen: row 5, column 10 is 4 * 80 + 9 = 329, and 329 / 80 +
  // 1 and 329 % 80 + 1 give 5 and 10 again.
  for (int cell = (row - 1) * ScreenColumns + column - 1; text.size() < length; ++cell)
    text += static_cast<char>(ReadScreenChar(cell / ScreenColumns + 1, cell % ScreenColumns + 1));
  return text;
}

std::string RowTail(int row, int fromColumn) {
  std::string text = ScreenRowText(row).substr(static_cast<std::size_t>(fromColumn - 1));
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The error is handed back by value for its number and address; {0, 0} means that nothing was
// thrown and fails a comparison with a real error number.
template <typename Action>
RunTimeError CaughtError(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error;
  }
  return {0, 0};
}

// Row r holds the text "row r" in column 1 and attribute r in every cell.
void MarkEveryRow() {
  for (int row = 1; row <= ScreenRows; ++row) {
    Screen.attribute = static_cast<std::uint8_t>(row);
    PlaceCursor(row, 1);
    WriteText(std::string("row ") + std::to_string(row), NoLineEnd);
    // Blanks run from the text to column 79 and the cursor halts in column 80 with no line end, so
    // marking rows 24 and 25 scrolls nothing.
    MoveToColumn(ScreenColumns);
  }
  Screen.attribute = NormalAttribute;
}
}  // namespace

// ---- Where WriteText starts -------------------------------------------------

struct PlacementCase {
  const char* what;
  int startColumn;
  std::size_t length;
  Cursor firstCharacter;
};

TEST_F(ScreenModelTest, TextTooLongForTheRoomLeftStartsOnTheNextRow) {
  // The room left is 80 - column + 1, so from column 10 it is 71: 71 characters stay on row 5 and
  // 72 move to row 6. In column 1 a longer text stays where it is, as a new row would offer no
  // more room.
  const PlacementCase cases[] = {
      {"a full row from column 1", 1, 80, {5, 1}},
      {"longer than a row from column 1 stays", 1, 100, {5, 1}},
      {"exactly the room left", 10, 71, {5, 10}},
      {"one more than the room left", 10, 72, {6, 1}},
      {"one character in column 80", 80, 1, {5, 80}},
      {"two characters in column 80", 80, 2, {6, 1}},
  };
  for (const PlacementCase& c : cases) {
    ResetTestConsole();
    PlaceCursor(5, c.startColumn);
    WriteText(Repeated('x', c.length), NoLineEnd);
    EXPECT_EQ(TextFrom(c.firstCharacter.row, c.firstCharacter.column, c.length), Repeated('x', c.length))
        << c.what;
  }
}

TEST_F(ScreenModelTest, AfterColumn80TheWrapWaitsForTheNextCharacter) {
  PlaceCursor(3, 1);
  WriteText(Repeated('a', 80), NoLineEnd);
  EXPECT_EQ(CursorNow(), (Cursor{3, 80, true}));
  EXPECT_EQ(RowTail(4, 1), "");

  WriteText("b", NoLineEnd);  // no room left: a line end first, one row down
  EXPECT_EQ(RowTail(4, 1), "b");
  EXPECT_EQ(CursorNow(), (Cursor{4, 2}));
}

TEST_F(ScreenModelTest, LineEndRightAfterColumn80MovesDownOneRowOnly) {
  const std::string cases[] = {"\r", "\n"};
  for (const std::string& lineEnd : cases) {
    ResetTestConsole();
    PlaceCursor(3, 1);
    // The pending wrap and the line end together count as one move down; taken separately they
    // would end on row 5.
    WriteText(Repeated('a', 80) + lineEnd, NoLineEnd);
    EXPECT_EQ(CursorNow(), (Cursor{4, 1}));
  }
  ResetTestConsole();
  PlaceCursor(3, 1);
  WriteText(Repeated('a', 80), WithLineEnd);
  EXPECT_EQ(CursorNow(), (Cursor{4, 1}));
}

TEST_F(ScreenModelTest, TextTakesTheCurrentAttribute) {
  SetColours(14, 1, 0);
  PlaceCursor(2, 5);
  WriteText("ab", NoLineEnd);
  // Background 1 goes to the high digit and foreground 14 to the low one: 1Eh. Column 7, just past
  // the text, keeps its old attribute.
  EXPECT_EQ(ReadScreenAttribute(2, 5), 0x1E);
  EXPECT_EQ(ReadScreenAttribute(2, 6), 0x1E);
  EXPECT_EQ(ReadScreenAttribute(2, 7), NormalAttribute);
}

// ---- Control codes ------------------------------------------------------------

struct ControlCase {
  const char* what;
  Cursor start;
  std::string text;
  Cursor end;
};

TEST_F(ScreenModelTest, ControlCodesMoveTheCursor) {
  // Tab stops are columns 1, 9, 17 and so on up to 73, and a tab from 73 fills the row and leaves
  // the wrap pending. CR and LF each end a line, so the pair moves two rows. Codes 28-31 move one
  // cell; 29 and 30 stop at the edge.
  const ControlCase cases[] = {
      {"CR is a line end", {5, 10}, "\r", {6, 1}},
      {"LF is a line end", {5, 10}, "\n", {6, 1}},
      {"CR LF are two line ends", {5, 10}, "\r\n", {7, 1}},
      {"tab from column 1", {5, 1}, "\t", {5, 9}},
      {"tab from column 5", {5, 5}, "\t", {5, 9}},
      {"tab from a stop goes to the next", {5, 9}, "\t", {5, 17}},
      {"tab from column 73 ends the row", {5, 73}, "\t", {5, 80, true}},
      {"11 homes", {5, 10}, "\v", {1, 1}},
      {"28 moves right", {5, 10}, "\x1C", {5, 11}},
      {"29 moves left", {5, 10}, "\x1D", {5, 9}},
      {"30 moves up", {5, 10}, "\x1E", {4, 10}},
      {"31 moves down", {5, 10}, "\x1F", {6, 10}},
      {"29 stops at column 1", {5, 1}, "\x1D", {5, 1}},
      {"30 stops at row 1", {1, 10}, "\x1E", {1, 10}},
      {"bell leaves the cursor", {5, 10}, "\a", {5, 10}},
  };
  for (const ControlCase& c : cases) {
    ResetTestConsole();
    PlaceCursor(c.start.row, c.start.column);
    WriteText(c.text, NoLineEnd);
    EXPECT_EQ(CursorNow(), c.end) << c.what;
  }
}

TEST_F(ScreenModelTest, TabWritesBlanksInTheCurrentAttribute) {
  PlaceCursor(2, 1);
  WriteText(Repeated('x', 20), NoLineEnd);
  SetColours(0, 15, 0);
  PlaceCursor(2, 3);
  WriteText("\t", NoLineEnd);
  // The tab overwrites columns 3-8 with six blanks, and the x in column 9, the next stop,
  // survives.
  EXPECT_EQ(ScreenRowText(2).substr(0, 20), "xx      xxxxxxxxxxxx");
  EXPECT_EQ(ReadScreenAttribute(2, 3), HighlightAttribute);
  EXPECT_EQ(ReadScreenAttribute(2, 8), HighlightAttribute);
  EXPECT_EQ(ReadScreenAttribute(2, 9), NormalAttribute);
}

TEST_F(ScreenModelTest, BellBeepsAndWritesNothing) {
  PlaceCursor(4, 4);
  WriteText("a\ab", NoLineEnd);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(RowTail(4, 4), "ab");
}

TEST_F(ScreenModelTest, FormFeedClearsRows1To24AndHomes) {
  MarkEveryRow();
  SetColours(7, 1, 0);
  PlaceCursor(10, 10);
  WriteText("\f", NoLineEnd);
  // Row 25 keeps its marker, unlike under ClearScreen; the cleared rows take the current colours,
  // 7 on 1, as 17h.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(RowTail(row, 1), "") << row;
    EXPECT_EQ(ReadScreenAttribute(row, 40), 0x17) << row;
  }
  EXPECT_EQ(RowTail(25, 1), "row 25");
  EXPECT_EQ(CursorNow(), (Cursor{1, 1}));
}

TEST_F(ScreenModelTest, OtherControlCodesAreGlyphs) {
  PlaceCursor(3, 1);
  WriteText(std::string("\x18\x19\x01\x1B\x7F", 5), NoLineEnd);
  EXPECT_EQ(ScreenRowText(3).substr(0, 5), "\x18\x19\x01\x1B\x7F");
  EXPECT_EQ(CursorNow(), (Cursor{3, 6}));
}

TEST_F(ScreenModelTest, CodeZeroIsStoredButReadsAsBlank) {
  PlaceCursor(3, 1);
  // Built by count, because a string made from a literal alone would stop at the zero and be
  // empty.
  WriteText(std::string(1, '\0'), NoLineEnd);
  EXPECT_EQ(Screen.rows[2][0].code, 0);
  EXPECT_EQ(ReadScreenChar(3, 1), ' ');
  EXPECT_EQ(CursorNow(), (Cursor{3, 2}));
}

// ---- Scrolling ------------------------------------------------------------------

TEST_F(ScreenModelTest, LineEndOnRow24Or25ScrollsRows1To24) {
  for (int startRow : {24, 25}) {
    ResetTestConsole();
    MarkEveryRow();
    SetColours(14, 1, 0);
    PlaceCursor(startRow, 12);
    WriteText("", WithLineEnd);
    // After one scroll row r holds the old row r + 1 with its attribute; row 25 takes no part, and
    // the cursor lands on row 24 whether it started on 24 or 25.
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(RowTail(row, 1), "row " + std::to_string(row + 1)) << startRow;
      EXPECT_EQ(ReadScreenAttribute(row, 1), row + 1) << startRow;
    }
    EXPECT_EQ(RowTail(24, 1), "") << startRow;
    EXPECT_EQ(ReadScreenAttribute(24, 80), 0x1E) << startRow;
    EXPECT_EQ(RowTail(25, 1), "row 25") << startRow;
    EXPECT_EQ(CursorNow(), (Cursor{24, 1})) << startRow;
  }
}

TEST_F(ScreenModelTest, WrapFromRow24Scrolls) {
  MarkEveryRow();
  PlaceCursor(24, 1);
  // 80 characters fill row 24, the 81st causes the scroll that lifts them to row 23, and the last
  // two stand on the new row 24.
  WriteText(Repeated('z', 82), NoLineEnd);
  EXPECT_EQ(RowTail(1, 1), "row 2");
  EXPECT_EQ(RowTail(23, 1), Repeated('z', 80));
  EXPECT_EQ(RowTail(24, 1), "zz");
  EXPECT_EQ(CursorNow(), (Cursor{24, 3}));
}

TEST_F(ScreenModelTest, ScrollWindowUpMovesOnlyTheRectangle) {
  MarkEveryRow();
  PlaceCursor(22, 30);
  Screen.wrapPending = false;
  ScreenModel before = Screen;
  ScrollWindowUp(5, 3, 21, 65, NormalAttribute);
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const ScreenCell& cell = Screen.rows[std::size_t(row - 1)][std::size_t(column - 1)];
      bool inside = row >= 5 && row <= 21 && column >= 3 && column <= 65;
      // Outside the rectangle a cell is unchanged; on row 21 it is blank; elsewhere it comes from
      // the row below. rows counts from 0, so rows[row] is row + 1 as counted on the screen.
      ScreenCell expected = !inside     ? before.rows[std::size_t(row - 1)][std::size_t(column - 1)]
                            : row == 21 ? ScreenCell{' ', NormalAttribute}
                                        : before.rows[std::size_t(row)][std::size_t(column - 1)];
      ASSERT_EQ(cell, expected) << row << "," << column;
    }
  }
  EXPECT_EQ(CursorNow(), (Cursor{22, 30}));
}

TEST_F(ScreenModelTest, ScrollWindowUpRefusesARectangleOffTheScreen) {
  EXPECT_EQ(CaughtError([] { ScrollWindowUp(0, 1, 5, 5, NormalAttribute); }).number, 5);
  EXPECT_EQ(CaughtError([] { ScrollWindowUp(1, 1, 26, 5, NormalAttribute); }).number, 5);
  EXPECT_EQ(CaughtError([] { ScrollWindowUp(6, 1, 5, 5, NormalAttribute); }).number, 5);
}

// ---- MoveToColumn -----------------------------------------------------------------

TEST_F(ScreenModelTest, MoveToColumnWritesBlanksUpToTheColumn) {
  PlaceCursor(3, 1);
  WriteText(Repeated('x', 30), NoLineEnd);
  PlaceCursor(3, 5);
  MoveToColumn(20);
  EXPECT_EQ(ScreenRowText(3).substr(0, 30), "xxxx               xxxxxxxxxxx");
  EXPECT_EQ(CursorNow(), (Cursor{3, 20}));
}

TEST_F(ScreenModelTest, MoveToColumnBehindTheCursorStartsANewRow) {
  PlaceCursor(4, 1);
  WriteText(Repeated('x', 30), NoLineEnd);
  // Column 10 lies behind column 30, so a line end comes first; then columns 1-9 of row 4 are
  // blanked and its x from column 10 on remain.
  PlaceCursor(3, 30);
  MoveToColumn(10);
  EXPECT_EQ(ScreenRowText(4).substr(0, 12), "         xxx");
  EXPECT_EQ(CursorNow(), (Cursor{4, 10}));
}

TEST_F(ScreenModelTest, MoveToColumnAfterAFullRowMovesDownOnce) {
  PlaceCursor(3, 1);
  WriteText(Repeated('x', 80), NoLineEnd);
  // The wrap still pending from column 80 supplies the one move down; column 5 is then reached on
  // row 4.
  MoveToColumn(5);
  EXPECT_EQ(CursorNow(), (Cursor{4, 5}));
}

TEST_F(ScreenModelTest, MoveToTheCursorColumnDoesNothing) {
  PlaceCursor(3, 7);
  MoveToColumn(7);
  EXPECT_EQ(CursorNow(), (Cursor{3, 7}));
}

// ---- Colours and positioning --------------------------------------------------------

TEST_F(ScreenModelTest, SetColoursFormsTheAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // The low four bits are the foreground's, the next three hold the background modulo 8, and the
  // top bit is set from foreground 16 on. So 20 on 9 is 80h + 10h + 4 = 94h, and background 8
  // counts as 0.
  const Case cases[] = {
      {7, 0, 0x07}, {0, 15, 0x70}, {15, 1, 0x1F}, {0, 8, 0x00}, {16, 0, 0x80}, {20, 9, 0x94}, {31, 7, 0xFF},
  };
  for (const Case& c : cases) {
    SetColours(c.foreground, c.background, 0);
    EXPECT_EQ(Screen.attribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST_F(ScreenModelTest, OutOfRangeColoursAndPlacesAreIllegalFunctionCalls) {
  const std::pair<const char*, void (*)()> cases[] = {
      {"foreground 32", [] { SetColours(32, 0, 0); }},
      {"foreground -1", [] { SetColours(-1, 0, 0); }},
      {"background 16", [] { SetColours(7, 16, 0); }},
      {"background -1", [] { SetColours(7, -1, 0); }},
      {"border 16", [] { SetColours(7, 0, 16); }},
      {"border -1", [] { SetColours(7, 0, -1); }},
      {"row 0", [] { PlaceCursor(0, 1); }},
      {"row 26", [] { PlaceCursor(26, 1); }},
      {"column 0", [] { PlaceCursor(1, 0); }},
      {"column 81", [] { PlaceCursor(1, 81); }},
      {"move to column 0", [] { MoveToColumn(0); }},
      {"move to column 81", [] { MoveToColumn(81); }},
      {"read row 26", [] { ReadScreenChar(26, 1); }},
      {"read column 0", [] { ReadScreenAttribute(1, 0); }},
  };
  for (const auto& [what, action] : cases) {
    RunTimeError error = CaughtError(action);
    EXPECT_EQ(error.number, ErrorNumber::IllegalFunctionCall) << what;
    EXPECT_GE(error.address, 0x1000) << what;
    EXPECT_LE(error.address, 0x10FF) << what;
  }
  // None of the refused calls may have touched the attribute, so the range check has to come
  // before the store.
  EXPECT_EQ(Screen.attribute, NormalAttribute);
}

TEST_F(ScreenModelTest, ClearScreenBlanksEveryRowInTheCurrentColour) {
  MarkEveryRow();
  SetColours(0, 15, 0);
  PlaceCursor(9, 9);
  ClearScreen();
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(RowTail(row, 1), "");
    EXPECT_EQ(ReadScreenAttribute(row, 1), HighlightAttribute);
  }
  EXPECT_EQ(CursorNow(), (Cursor{1, 1}));
}

TEST_F(ScreenModelTest, WritingBringsTheScreenUpToDateOnlyWhenDue) {
  WriteText("abc", WithLineEnd);
  MoveToColumn(10);
  EXPECT_EQ(ExactShowCount(), 0);
}

// ---- Long echoed KIT lines -------------------------------------------------------------

// The data text of a record of n bytes: n pairs separated by blanks.
std::string KitDataText(int n) {
  // For n of 1 or more the length is 3n - 1, so 27 bytes give 80 characters, one full row; no
  // blank stands at the end.
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ' ';
    text += "AB";
  }
  return text;
}

struct LongLineCase {
  int n;
  bool lastLine;  // ends with "$" instead of CR LF
  Cursor dataStart;
  int scrolls;
};

// The address stands at row 21, columns 3-8; the data text follows with CR LF
// (or with "$" for the last line). Rows 1-20 carry markers to count scrolls.
TEST_F(ScreenModelTest, LongKitLinesLandAndScrollAsTheConsoleRulesSay) {
  // From column 9 there is room for 72, and CR LF or $ counts towards the length. n = 23 gives 68
  // + 2 = 70 and stays; n = 24 gives 71 + 2 = 73 and starts on row 22, but 71 + 1 = 72 stays with
  // $. n = 28 has 83 characters on rows 22 and 23, CR leads to row 24, and LF scrolls once.
  const LongLineCase cases[] = {
      {19, false, {21, 9}, 0}, {20, false, {21, 9}, 0}, {23, false, {21, 9}, 0}, {24, false, {22, 1}, 0},
      {27, false, {22, 1}, 0}, {28, false, {21, 1}, 1}, {53, false, {21, 1}, 1}, {54, false, {20, 1}, 2},
      {80, false, {20, 1}, 2}, {81, false, {19, 1}, 3}, {19, true, {21, 9}, 0},  {20, true, {21, 9}, 0},
      {23, true, {21, 9}, 0},  {24, true, {21, 9}, 0},  {25, true, {22, 1}, 0},  {27, true, {22, 1}, 0},
      {28, true, {22, 1}, 0},  {53, true, {22, 1}, 0},  {54, true, {22, 1}, 0},  {80, true, {22, 1}, 0},
      {81, true, {21, 1}, 1},
  };
  for (const LongLineCase& c : cases) {
    ResetTestConsole();
    for (int row = 1; row <= 20; ++row) {
      // Column 75 of row 1 later tells the number of scrolls: after two it shows the 3 that stood
      // on row 3.
      PlaceCursor(row, 75);
      WriteText(std::to_string(row), NoLineEnd);
    }
    PlaceCursor(21, 3);
    WriteText("0000: ", NoLineEnd);
    std::string data = KitDataText(c.n);
    // One call for data and ending, because the choice of the starting row depends on their joint
    // length.
    WriteText(data + (c.lastLine ? "$" : "\r\n"), NoLineEnd);

    std::string what = "n=" + std::to_string(c.n) + (c.lastLine ? " last" : "");
    EXPECT_EQ(RowTail(1, 75), std::to_string(1 + c.scrolls)) << what;
    EXPECT_EQ(ScreenRowText(21 - c.scrolls).substr(2, 6), "0000: ") << what;
    EXPECT_EQ(TextFrom(c.dataStart.row, c.dataStart.column, data.size()), data) << what;
  }
}
