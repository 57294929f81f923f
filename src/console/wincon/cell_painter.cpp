/*
 * Compares the screen model with a shadow of what was last handed out and turns the differences
 * into runs of columns, updating the shadow as it goes. The caller must therefore write each run
 * it gets, since a second call with the same model returns none. Choosing a cell's character and
 * colours is separate and keeps no state.
 */
#include "console/wincon/cell_painter.h"

#include <algorithm>

#include "console/code_page_437.h"

namespace {

void AddChangedRuns(const ScreenRow& cells, ScreenRow& shown, bool known, int row,
                    std::vector<CellRun>& runs) {
  std::size_t firstRun = runs.size();
  for (int column = 1; column <= ScreenColumns; ++column) {
    auto index = static_cast<std::size_t>(column - 1);
    if (known && cells[index] == shown[index]) continue;
    shown[index] = cells[index];
    // Columns 3 and 11 differ by 8 and become one run 3 to 11; 3 and 12 make two. The firstRun
    // test keeps a run from reaching back into the row above.
    if (runs.size() > firstRun && column - runs.back().lastColumn <= RunJoiningGap)
      runs.back().lastColumn = column;
    else
      runs.push_back({row, column, column});
  }
}

}  // namespace

void ForgetShownCells(CellPainter& painter) { painter.shadowKnown = false; }

std::vector<CellRun> ChangedCellRuns(CellPainter& painter, const ScreenModel& model) {
  std::vector<CellRun> runs;
  int rows = std::clamp(painter.rows, 0, ScreenRows);
  for (int row = 1; row <= rows; ++row) {
    auto index = static_cast<std::size_t>(row - 1);
    AddChangedRuns(model.rows[index], painter.shadow[index], painter.shadowKnown, row, runs);
  }
  painter.shadowKnown = true;
  return runs;
}

ConsoleCell ConsoleCellOf(const ScreenCell& cell, const CellLook& look) {
  auto character = static_cast<char16_t>(Cp437ToUnicode(cell.code));
  if (!look.noColor) return {character, cell.attribute};
  // Any background colour marks a highlight: 0x07 takes the console's colours as they are, 0x70
  // takes them swapped, so 0x1E becomes 0xE1.
  if ((cell.attribute & 0x70) == 0) return {character, look.consoleAttribute};
  // Swapped rather than the console's reverse-video bit, which not every
  // console host shows.
  const auto swapped = static_cast<std::uint16_t>(((look.consoleAttribute & 0x0F) << 4) |
                                                  ((look.consoleAttribute & 0xF0) >> 4));
  return {character, swapped};
}
