// The screen model to Windows console cells: keeps a shadow of what the
// console shows and hands back the runs of cells that differ. Pure: the
// runs are handed back, never written here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen/screen_model.h"

// One cell as the console takes it: a UTF-16 character and the attribute
// byte, whose colours are the PC's own.
struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attribute = NormalAttribute;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// Cells firstColumn to lastColumn (from 1, inclusive) of one row.
struct CellRun {
  int row = 0;
  int firstColumn = 0;
  int lastColumn = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

struct CellLook {
  // Highlight as reverse video (the console's own colours with foreground
  // and background swapped), the rest in the console's own colours.
  bool noColor = false;
  std::uint16_t consoleAttribute = NormalAttribute;  // the colours the console had
};

struct CellPainter {
  CellLook look;
  std::array<ScreenRow, ScreenRows> shadow{};
  bool shadowKnown = false;  // false: the next paint sends every cell
  int rows = ScreenRows;     // the rows the console has for the screen
};

// Changed cells closer than this are sent as one run: a few unchanged cells
// cost less than another write to the console.
inline constexpr int RunJoiningGap = 8;

// The console shows something else now (resized).
void ForgetShownCells(CellPainter& painter);

// The runs of `model` that differ from what the console shows, row by row
// and left to right; the shadow then holds `model`.
std::vector<CellRun> ChangedCellRuns(CellPainter& painter, const ScreenModel& model);

// A model cell as the console shows it: the code page 437 glyph as its
// Unicode character, the attribute byte as it is (or, with `look.noColor`,
// the console's own colours, swapped for the highlight).
ConsoleCell ConsoleCellOf(const ScreenCell& cell, const CellLook& look);
