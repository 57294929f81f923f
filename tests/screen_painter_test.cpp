/*
 * Runs the painter's escape bytes on a small in-memory terminal and compares the result, cell by
 * cell, with the model that was painted. A ScreenPainter remembers what it last sent, so a second
 * paint with the same painter yields only the difference. A test that follows several frames
 * therefore has to feed them to one terminal in the order they were painted. Where the cheapest
 * form matters, the tests compare exact bytes instead. The pacing test at the end needs neither
 * painter nor terminal.
 */
#include "console/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "console/code_page_437.h"

namespace {

// A small terminal that runs the painter's bytes: positions, clears, SGR
// colours and reverse, cursor visibility, UTF-8 glyphs. It fails the test on
// anything else, and on a glyph written past column 80 (the painter must not
// lean on the terminal's wrap).
struct MiniTerminal {
  std::vector<std::vector<std::string>> glyphs =
      std::vector<std::vector<std::string>>(ScreenRows, std::vector<std::string>(ScreenColumns, "?"));
  // Parallel to the glyphs: the look in force when each cell was written or cleared. The starting
  // "?" is a look that neither Select nor ColourLook produces, so a cell the painter never reached
  // fails the comparison.
  std::vector<std::vector<std::string>> looks =
      std::vector<std::vector<std::string>>(ScreenRows, std::vector<std::string>(ScreenColumns, "?"));
  int row = 1, column = 1;
  // The pen: "default", "reverse" or "fgN/bgN", spelled as ColourLook spells it. It lasts from one
  // Run to the next, as on a real terminal.
  std::string look = "default";
  bool cursorShown = true;  // as a terminal starts: the painter has to hide it

  // The list starts with one 0, so empty parameters read as {0} and n[0] always exists. "5;93;40"
  // gives {5, 93, 40}; other characters are skipped, so "?25" gives {25}.
  static std::vector<int> Numbers(const std::string& parameters) {
    std::vector<int> numbers{0};
    for (char c : parameters)
      if (c == ';')
        numbers.push_back(0);
      else if (c >= '0' && c <= '9')
        numbers.back() = numbers.back() * 10 + (c - '0');
    return numbers;
  }

  // Numbers apply from left to right. A foreground replaces what stands before the slash and keeps
  // the background: 34 turns "fg37/bg40" into "fg34/bg40". Blink, 5 and 25, leaves the look alone,
  // so only the tests that compare exact bytes can check it.
  void Select(const std::vector<int>& numbers) {
    for (int n : numbers) {
      if (n == 0)
        look = "default";
      else if (n == 7)
        look = "reverse";
      else if (n == 5 || n == 25)
        continue;
      else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
        look = "fg" + std::to_string(n) +
               look.substr(look.find('/') == std::string::npos ? look.size() : look.find('/'));
      else if (n >= 40 && n <= 47)
        look = look.substr(0, look.find('/')) + "/bg" + std::to_string(n);
      else
        ADD_FAILURE() << "SGR " << n;
    }
  }

  void Control(const std::string& parameters, char final) {
    std::vector<int> n = Numbers(parameters);
    // For moves a missing or zero parameter counts as 1, so a bare H goes to row 1, column 1. The
    // clear tests n[0] itself, because there 0 is a different request from 1.
    int first = n[0] == 0 ? 1 : n[0];
    // Compared as raw text because Numbers drops the question mark.
    if (parameters == "?25")
      cursorShown = final == 'h';
    else if (final == 'H')
      row = first, column = n.size() > 1 && n[1] != 0 ? n[1] : 1;
    else if (final == 'C')
      column += first;
    else if (final == 'D')
      column -= first;
    else if (final == 'J' && n[0] == 2)
      Clear();
    else if (final == 'm')
      Select(n);
    else
      ADD_FAILURE() << "CSI " << parameters << final;
  }

  // The cursor stays where it is, and the cleared cells take the current look. A painter that
  // cleared before resetting its rendition would leave the old colours behind.
  void Clear() {
    for (auto& line : glyphs) std::fill(line.begin(), line.end(), " ");
    for (auto& line : looks) std::fill(line.begin(), line.end(), look);
  }

  // After a glyph in column 80 the column is 81, which is allowed until another glyph comes
  // without a move. A failed ASSERT leaves only this function; Run goes on with the next byte.
  void Put(const std::string& glyph) {
    ASSERT_TRUE(row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns)
        << row << "," << column;
    glyphs[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = glyph;
    looks[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = look;
    ++column;
  }

  void Run(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      char c = bytes[at];
      if (c == '\033') {
        ASSERT_EQ(bytes.at(at + 1), '[');
        // Everything up to the final letter is parameters: for "\033[8;11H" Control receives
        // "8;11" and 'H'.
        std::size_t end = bytes.find_first_of("HCDJmlh", at + 2);
        Control(bytes.substr(at + 2, end - at - 2), bytes[end]);
        at = end + 1;
      } else if (c == '\r') {
        column = 1, ++at;
      } else if (c == '\n') {
        // Only the row changes; returning to column 1 takes a carriage return as well.
        ++row, ++at;
      } else {
        // Bytes of the form 10xxxxxx continue a UTF-8 character. The double line of code 205
        // arrives as E2 95 90: three bytes, but one glyph and one column.
        std::size_t length = 1;
        while (at + length < bytes.size() && (static_cast<unsigned char>(bytes[at + length]) & 0xC0) == 0x80)
          ++length;
        Put(bytes.substr(at, length));
        at += length;
      }
    }
  }
};

// PC colours count blue as 1 and red as 4, ANSI the other way round, so the table swaps 1 with 4
// and 3 with 6. For 0x1F the foreground 15 gives 90 + 7 and the background 1 gives 40 + 4:
// "fg97/bg44". Bit 7, blink, is masked out.
std::string ColourLook(std::uint8_t attribute) {
  constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = attribute & 0x0F;
  return "fg" + std::to_string((fg >= 8 ? 90 : 30) + Ansi[fg & 7]) + "/bg" +
         std::to_string(40 + Ansi[(attribute >> 4) & 7]);
}

void ExpectShows(const MiniTerminal& terminal, const ScreenModel& model, bool noColor) {
  for (std::size_t r = 0; r < ScreenRows; ++r)
    for (std::size_t c = 0; c < ScreenColumns; ++c) {
      const ScreenCell& cell = model.rows[r][c];
      ASSERT_EQ(terminal.glyphs[r][c], std::string(Cp437ToUtf8(cell.code))) << r + 1 << "," << c + 1;
      // Without colours only the background bits count: 0x17 shows as reverse, 0x0C as default.
      std::string look =
          noColor ? ((cell.attribute & 0x70) != 0 ? "reverse" : "default") : ColourLook(cell.attribute);
      ASSERT_EQ(terminal.looks[r][c], look) << r + 1 << "," << c + 1;
    }
  // A hidden cursor may rest wherever the last glyph left it, so its position is checked only when
  // it is visible.
  if (model.cursorVisible) {
    EXPECT_EQ(terminal.row, model.cursorRow);
    EXPECT_EQ(terminal.column, model.cursorColumn);
  }
  EXPECT_EQ(terminal.cursorShown, model.cursorVisible);
}

ScreenModel FramedModel() {
  ScreenModel model;
  for (auto& row : model.rows) row.fill(ScreenCell{' ', NormalAttribute});
  model.rows[0].fill(ScreenCell{205, NormalAttribute});
  model.rows[0][0].code = 201;
  for (std::size_t c = 1; c < 79; ++c) model.rows[1][c] = ScreenCell{'A', HighlightAttribute};
  // Codes 24 and 25 are arrows in code page 437 but control characters in ASCII, so the painter
  // has to translate them rather than send them raw.
  model.rows[22][5] = ScreenCell{24, HighlightAttribute};
  model.rows[22][6] = ScreenCell{25, HighlightAttribute};
  return model;
}

// Even when a test drops the returned bytes, the call matters: the painter now takes this model as
// shown.
std::string Paint(ScreenPainter& painter, const ScreenModel& model) {
  std::string out;
  PaintScreen(painter, model, out);
  return out;
}

TEST(ScreenPainterTest, FirstPaintClearsAndDrawsEveryCell) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  std::string out = Paint(painter, model);
  EXPECT_EQ(out.rfind("\033[m\033[H\033[2J", 0), 0u);
  MiniTerminal terminal;
  terminal.Run(out);
  ExpectShows(terminal, model, false);
  // Only 160 cells of this model are not blank, so a frame this long must write the blanks out too
  // instead of leaving them to the clear.
  EXPECT_GT(out.size(), static_cast<std::size_t>(ScreenRows * ScreenColumns));
}

TEST(ScreenPainterTest, UnchangedModelSendsNothing) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  Paint(painter, model);
  EXPECT_EQ(Paint(painter, model), "");
}

TEST(ScreenPainterTest, OneChangedCellSendsAFewBytes) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  MiniTerminal terminal;
  terminal.Run(Paint(painter, model));
  model.rows[12][40] = ScreenCell{'Z', HighlightAttribute};
  std::string out = Paint(painter, model);
  // The move "\033[13;41H" takes 8 bytes and the glyph one, which leaves at most 10 for the
  // rendition.
  EXPECT_LT(out.size(), 20u) << testing::PrintToString(out);
  terminal.Run(out);
  ExpectShows(terminal, model, false);
}

TEST(ScreenPainterTest, NeighbouringCellsNeedNoMoveBetweenThem) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  Paint(painter, model);
  // Indexes count from 0 and terminal positions from 1, so column index 10 on row index 7 is
  // addressed as 8;11. The attribute is unchanged, hence no rendition in the expected bytes.
  for (std::size_t c = 10; c < 20; ++c) model.rows[7][c].code = 'x';
  EXPECT_EQ(Paint(painter, model), "\033[8;11Hxxxxxxxxxx");
}

struct ColourCase {
  std::uint8_t attribute;
  const char* rendition;
};

class ScreenColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ScreenColourTest, PcColoursBecomeAnsiColours) {
  ScreenPainter painter;
  ScreenModel model;
  // Paints the untouched model first, so that the next frame holds nothing but the one changed
  // cell.
  Paint(painter, model);
  model.rows[0][0] = ScreenCell{'a', GetParam().attribute};
  EXPECT_EQ(Paint(painter, model), std::string("\033[H") + GetParam().rendition + "a");
}

// The last case takes all parts of the attribute: in 0x8E bit 7 gives 5, the foreground 14 gives
// 90 + 3, and the background 0 gives 40.
INSTANTIATE_TEST_SUITE_P(Attributes, ScreenColourTest,
                         testing::Values(ColourCase{0x70, "\033[30;47m"},      // black on light grey
                                         ColourCase{0x01, "\033[34;40m"},      // PC blue is ANSI 4
                                         ColourCase{0x04, "\033[31;40m"},      // PC red is ANSI 1
                                         ColourCase{0x06, "\033[33;40m"},      // PC brown is ANSI 3
                                         ColourCase{0x1F, "\033[97;44m"},      // white on blue
                                         ColourCase{0x43, "\033[36;41m"},      // cyan on red
                                         ColourCase{0x8E, "\033[5;93;40m"}));  // blinking yellow

TEST(ScreenPainterTest, NoColorShowsHighlightAsReverseVideo) {
  ScreenPainter painter;
  painter.options.noColor = true;
  ScreenModel model = FramedModel();
  model.rows[5][5] = ScreenCell{'b', 0x17};
  model.rows[5][6] = ScreenCell{'c', 0x0C};
  std::string out = Paint(painter, model);
  std::regex rendition("\033\\[[0-9;]*m");
  for (auto match = std::sregex_iterator(out.begin(), out.end(), rendition); match != std::sregex_iterator();
       ++match)
    EXPECT_TRUE(match->str() == "\033[m" || match->str() == "\033[7m")
        << "no colours: " << match->str().substr(1);
  MiniTerminal terminal;
  terminal.Run(out);
  ExpectShows(terminal, model, true);
}

TEST(ScreenPainterTest, AsciiTerminalGetsLookAlikes) {
  ScreenPainter painter;
  painter.options.utf8 = false;
  std::string out = Paint(painter, FramedModel());
  for (char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  // The corner, code 201, becomes a plus sign and code 205 an equals sign. They share one
  // attribute, so no escape sequence splits the run.
  EXPECT_NE(out.find("+====="), std::string::npos);
  EXPECT_NE(out.find("^v"), std::string::npos);
}

TEST(ScreenPainterTest, CursorShownOnlyWhereTheModelHasIt) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  Paint(painter, model);
  model.cursorVisible = true;
  model.cursorRow = 13;
  model.cursorColumn = 10;
  EXPECT_EQ(Paint(painter, model), "\033[13;10H\033[?25h");
  // This is the cell under the cursor, row 13, column 10. Writing it moves the terminal to column
  // 11, just where the model wants the cursor next, so no move is sent before or after the glyph.
  model.rows[12][9].code = 'q';
  model.cursorColumn = 11;
  EXPECT_EQ(Paint(painter, model), "\033[?25lq\033[?25h");
  model.cursorVisible = false;
  EXPECT_EQ(Paint(painter, model), "\033[?25l");
}

TEST(ScreenPainterTest, ForgottenScreenIsDrawnWhole) {
  ScreenPainter painter;
  ScreenModel model = FramedModel();
  std::string first = Paint(painter, model);
  ForgetShownScreen(painter);
  EXPECT_EQ(Paint(painter, model), first);
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// After a stop the shell may have shown the cursor: forgetting the screen
// forgets that too, and the one frame that draws it all again hides the
// cursor before the cells and shows it after them, once each.
TEST(ScreenPainterTest, ForgettingTheScreenForgetsTheCursor) {
  for (bool cursorVisible : {false, true}) {
    SCOPED_TRACE(cursorVisible);
    ScreenPainter painter;
    ScreenModel model = FramedModel();
    model.cursorVisible = cursorVisible;
    model.cursorRow = 13;
    model.cursorColumn = 10;
    MiniTerminal terminal;
    terminal.Run(Paint(painter, model));
    terminal.cursorShown = !cursorVisible;  // changed behind the painter's back
    ForgetShownScreen(painter);
    const std::string frame = Paint(painter, model);
    EXPECT_EQ(Occurrences(frame, "\033[?25l"), 1);
    EXPECT_EQ(Occurrences(frame, "\033[?25h"), cursorVisible ? 1 : 0);
    // The clear is 4 bytes long, so hiding may begin at most 3 bytes after its end.
    EXPECT_LT(frame.find("\033[?25l"), frame.find("\033[2J") + 8) << "hidden before any cell is drawn";
    terminal.Run(frame);
    ExpectShows(terminal, model, false);
  }
}

// On a terminal of 24 rows row 25 is never drawn, and the cursor stays on
// the rows there are.
TEST(ScreenPainterTest, TwentyFourRowsLeaveRowTwentyFiveAlone) {
  ScreenPainter painter;
  painter.shownRows = 24;
  ScreenModel model = FramedModel();
  model.rows[24].fill(ScreenCell{'Z', NormalAttribute});
  model.cursorVisible = true;
  model.cursorRow = 25;
  model.cursorColumn = 1;
  MiniTerminal terminal;
  terminal.Run(Paint(painter, model));
  // The clear still blanks row 25; a 'Z' here would mean its cells were painted.
  for (const std::string& glyph : terminal.glyphs[24]) ASSERT_EQ(glyph, " ") << "row 25 drawn";
  EXPECT_EQ(terminal.row, 24);
  for (int update = 0; update < 3; ++update) {
    model.rows[24][static_cast<std::size_t>(update)].code = 'Y';
    EXPECT_EQ(Paint(painter, model), "") << "a change on row 25 sends nothing";
  }
}

// Random changes, painted one after another, always leave the terminal
// showing the model.
TEST(ScreenPainterTest, TerminalFollowsTheModelThroughRandomChanges) {
  for (bool noColor : {false, true}) {
    ScreenPainter painter;
    painter.options.noColor = noColor;
    ScreenModel model;
    MiniTerminal terminal;
    // The fixed seed repeats the same changes on every run, so a failing update number can be
    // reproduced.
    std::mt19937 random(7);
    for (int update = 0; update < 200; ++update) {
      for (int change = static_cast<int>(random() % 40); change > 0; --change) {
        ScreenCell& cell = model.rows[random() % ScreenRows][random() % ScreenColumns];
        cell = ScreenCell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
      }
      model.cursorVisible = random() % 2 == 0;
      model.cursorRow = static_cast<int>(random() % ScreenRows) + 1;
      model.cursorColumn = static_cast<int>(random() % ScreenColumns) + 1;
      terminal.Run(Paint(painter, model));
      // A failed ASSERT inside ExpectShows returns only from that function; this wrapper ends the
      // test at the first frame whose cells differ.
      ASSERT_NO_FATAL_FAILURE(ExpectShows(terminal, model, noColor)) << "update " << update;
    }
  }
}

TEST(ScreenPainterTest, UpdatesDuringLongOutputArePaced) {
  UpdatePacing pacing;
  EXPECT_TRUE(UpdateIsDue(pacing, 1000));
  // The yes given at 1000 counts as an update, so the interval runs from there without a call to
  // NoteUpdate.
  EXPECT_FALSE(UpdateIsDue(pacing, 1000 + UpdateIntervalMillis - 1));
  EXPECT_TRUE(UpdateIsDue(pacing, 1000 + UpdateIntervalMillis));
  NoteUpdate(pacing, 2000);
  EXPECT_FALSE(UpdateIsDue(pacing, 2001));
}

}  // namespace
