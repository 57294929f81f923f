/*
 * Checks which cells go to the console and what each looks like there. The painter tests hand a
 * ScreenModel to ChangedCellRuns and compare the runs it returns with those expected. That call
 * also makes the painter remember the model as shown, so the order of calls matters: a second call
 * with the same model gives nothing. The last two tests turn single cells into a glyph and an
 * attribute through ConsoleCellOf.
 */
#include "console/wincon/cell_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ScreenModel BlankModel() { return ScreenModel{}; }

// Rows and columns count from 1, the arrays from 0: row 25, column 80 is rows[24][79]. A 0 would
// turn into a huge index in the cast.
void Put(ScreenModel& model, int row, int column, char code, std::uint8_t attribute = NormalAttribute) {
  model.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = {
      static_cast<std::uint8_t>(code), attribute};
}

// A painter that has shown `model` already.
CellPainter PainterShowing(const ScreenModel& model) {
  CellPainter painter;
  // Called for what it leaves in the painter; the runs themselves are not wanted.
  ChangedCellRuns(painter, model);
  return painter;
}

TEST(CellPainterTest, FirstPaintSendsEveryRowWhole) {
  CellPainter painter;
  std::vector<CellRun> runs = ChangedCellRuns(painter, BlankModel());
  // ASSERT, as the loop below would index past the end of a shorter vector.
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(ScreenRows));
  for (int row = 1; row <= ScreenRows; ++row)
    EXPECT_EQ(runs[static_cast<std::size_t>(row - 1)], (CellRun{row, 1, ScreenColumns}));
}

TEST(CellPainterTest, NothingChangedSendsNothing) {
  ScreenModel model = BlankModel();
  // With one cell not blank, a painter that compared with an empty screen instead of the last one
  // shown would fail.
  Put(model, 3, 4, 'x');
  CellPainter painter = PainterShowing(model);
  EXPECT_TRUE(ChangedCellRuns(painter, model).empty());
}

// A run is its row, first column and last column, both ends included: {5, 10, 10} is a single
// cell.
struct ChangeCase {
  const char* what;
  std::vector<std::pair<int, int>> cells;  // row, column
  std::vector<CellRun> runs;
};

class CellChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(CellChangeTest, SendsOnlyTheChangedCells) {
  ScreenModel model = BlankModel();
  CellPainter painter = PainterShowing(model);
  for (auto [row, column] : GetParam().cells) Put(model, row, column, '#');
  EXPECT_EQ(ChangedCellRuns(painter, model), GetParam().runs) << GetParam().what;
  EXPECT_TRUE(ChangedCellRuns(painter, model).empty()) << GetParam().what << ": shadow not updated";
}

// Two cells RunJoiningGap columns apart go out as one run, the unchanged cells between them
// included; one column more and they are two runs. The two cases hold the limit from both sides.
INSTANTIATE_TEST_SUITE_P(
    Runs, CellChangeTest,
    testing::Values(
        ChangeCase{"one cell", {{5, 10}}, {{5, 10, 10}}},
        ChangeCase{"first and last cell", {{1, 1}, {25, 80}}, {{1, 1, 1}, {25, 80, 80}}},
        ChangeCase{"near cells joined", {{2, 10}, {2, 10 + RunJoiningGap}}, {{2, 10, 10 + RunJoiningGap}}},
        ChangeCase{"far cells apart",
                   {{2, 10}, {2, 11 + RunJoiningGap}},
                   {{2, 10, 10}, {2, 11 + RunJoiningGap, 11 + RunJoiningGap}}},
        ChangeCase{"rows apart", {{7, 40}, {8, 40}}, {{7, 40, 40}, {8, 40, 40}}}));

TEST(CellPainterTest, AttributeChangeAloneIsSent) {
  ScreenModel model = BlankModel();
  CellPainter painter = PainterShowing(model);
  // A blank in another attribute still looks different, so it has to be sent.
  Put(model, 21, 3, ' ', HighlightAttribute);
  EXPECT_EQ(ChangedCellRuns(painter, model), (std::vector<CellRun>{{21, 3, 3}}));
}

TEST(CellPainterTest, ForgottenCellsAreAllSentAgain) {
  ScreenModel model = BlankModel();
  CellPainter painter = PainterShowing(model);
  // The model stays as it was; without this call the next one would return no runs.
  ForgetShownCells(painter);
  EXPECT_EQ(ChangedCellRuns(painter, model).size(), static_cast<std::size_t>(ScreenRows));
}

// A console of 24 rows never gets row 25, which the program never writes.
TEST(CellPainterTest, RowsPastTheConsoleAreNotSent) {
  CellPainter painter;
  painter.rows = ScreenRows - 1;
  std::vector<CellRun> runs = ChangedCellRuns(painter, BlankModel());
  // ASSERT, since back() must not be called on an empty vector.
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(ScreenRows - 1));
  EXPECT_EQ(runs.back().row, ScreenRows - 1);
}

TEST(CellPainterTest, CellsAreTheirUnicodeGlyphAndAttributeByte) {
  const CellLook colours;
  EXPECT_EQ(ConsoleCellOf({'A', 0x07}, colours), (ConsoleCell{u'A', 0x07}));
  // Code 0 becomes a space but keeps its attribute, so the background still shows.
  EXPECT_EQ(ConsoleCellOf({0, 0x70}, colours), (ConsoleCell{u' ', 0x70}));
  EXPECT_EQ(ConsoleCellOf({201, 0x1E}, colours), (ConsoleCell{u'╔', 0x1E}));
  EXPECT_EQ(ConsoleCellOf({24, 0x07}, colours), (ConsoleCell{u'↑', 0x07}));
  EXPECT_EQ(ConsoleCellOf({130, 0x8F}, colours), (ConsoleCell{u'é', 0x8F}));
  EXPECT_EQ(ConsoleCellOf({255, 0x07}, colours), (ConsoleCell{u'\u00A0', 0x07}));
}

// Without colour the console's own colours stand for NormalColour, and any
// cell with a background is the highlight: those colours swapped.
TEST(CellPainterTest, WithoutColourHighlightIsReverseVideo) {
  // The console's own colours are 0A, foreground A on background 0. 70 has a background and gives
  // them swapped, A0; 0F has none and gives plain 0A.
  const CellLook noColor{true, 0x0A};
  EXPECT_EQ(ConsoleCellOf({'A', 0x07}, noColor), (ConsoleCell{u'A', 0x0A}));
  EXPECT_EQ(ConsoleCellOf({'B', 0x70}, noColor), (ConsoleCell{u'B', 0xA0}));
  EXPECT_EQ(ConsoleCellOf({'C', 0x0F}, noColor), (ConsoleCell{u'C', 0x0A}));
  const CellLook onBlue{true, 0x1E};
  EXPECT_EQ(ConsoleCellOf({'D', 0x70}, onBlue), (ConsoleCell{u'D', 0xE1}));
  EXPECT_EQ(ConsoleCellOf({'E', 0x07}, onBlue), (ConsoleCell{u'E', 0x1E}));
}

}  // namespace
