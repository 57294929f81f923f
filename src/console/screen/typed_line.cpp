// ReadTypedLine: a line typed at the cursor, echoed and edited in place,
// then taken apart into its one item.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/device.h"
#include "console/screen/console_output.h"
#include "console/screen/key_wait.h"
#include "console/screen/screen_model.h"
#include "console/screen/typed_edit.h"
#include "console/screen/typed_item.h"
#include "console/stop/errors.h"

namespace {
// Cells counted from (1, 1) along the rows; the echo never goes past row 24.
constexpr int LastEchoCell = ScrollBottomRow * ScreenColumns - 1;

// Where the echo of the line starts, and how many cells it painted last.
struct TypedEcho {
  int firstCell = 0;
  std::size_t paintedLength = 0;
};

int CellNumber(int row, int column) { return (row - 1) * ScreenColumns + column - 1; }

ScreenCell& EchoCell(int cell) {
  return Screen
      .rows[static_cast<std::size_t>(cell / ScreenColumns)][static_cast<std::size_t>(cell % ScreenColumns)];
}

void PlaceCursorOnCell(int cell, bool wrapPending) {
  Screen.cursorRow = cell / ScreenColumns + 1;
  Screen.cursorColumn = cell % ScreenColumns + 1;
  Screen.wrapPending = wrapPending;
}

int CellOfOffset(const TypedEcho& echo, std::size_t offset) {
  return echo.firstCell + static_cast<int>(offset);
}

// The echo starts where the next character would go. Row 25 does not scroll,
// so a line started there moves up to row 24, rows 1-24 scrolling to make room.
TypedEcho StartEcho() {
  if (Screen.wrapPending) WriteLineEnd();
  if (Screen.cursorRow > ScrollBottomRow) {
    ScrollScreenUp();
    Screen.cursorRow = ScrollBottomRow;
  }
  return {CellNumber(Screen.cursorRow, Screen.cursorColumn), 0};
}

// Scrolls rows 1-24 until the line and the cell after it are on the screen.
void KeepInView(TypedEcho& echo, std::size_t length) {
  while (CellOfOffset(echo, length) > LastEchoCell) {
    ScrollScreenUp();
    echo.firstCell -= ScreenColumns;
  }
}

void PaintEcho(TypedEcho& echo, const std::string& text) {
  KeepInView(echo, text.size());
  for (std::size_t offset = 0; offset < std::max(text.size(), echo.paintedLength); ++offset) {
    std::uint8_t code = offset < text.size() ? static_cast<std::uint8_t>(text[offset]) : ' ';
    EchoCell(CellOfOffset(echo, offset)) = ScreenCell{code, Screen.attribute};
  }
  echo.paintedLength = text.size();
}

// The cursor as WriteText leaves it after the same text: a line that ends in
// column 80 leaves its wrap pending.
void PlaceCursorAfterLine(const TypedEcho& echo, std::size_t length) {
  int next = CellOfOffset(echo, length);
  bool endsRow = length > 0 && next % ScreenColumns == 0;
  PlaceCursorOnCell(endsRow ? next - 1 : next, endsRow);
}

[[noreturn]] void BreakTypedLine(const TypedEcho& echo, const TypedLineEdit& edit) {
  Screen.cursorVisible = false;
  PlaceCursorAfterLine(echo, edit.text.size());
  BreakProgram();
}

std::string ReadEditedLine() {
  TypedEcho echo = StartEcho();
  TypedLineEdit edit;
  Screen.cursorVisible = true;
  for (;;) {
    PlaceCursorOnCell(CellOfOffset(echo, edit.position), false);
    PcKey key = WaitForKey();
    if (key.kind == KeyKind::Break) BreakTypedLine(echo, edit);
    EditOutcome outcome = ApplyEditKey(edit, key);
    if (outcome == EditOutcome::Entered) break;
    if (outcome == EditOutcome::Refused) Beep();
    PaintEcho(echo, edit.text);
  }
  Screen.cursorVisible = false;
  PlaceCursorAfterLine(echo, edit.text.size());
  WriteLineEnd();
  ShowScreen(ShowWhen::WhenDue);
  return edit.text;
}
}  // namespace

std::string ReadTypedLine() {
  std::string item;
  while (!TakeTypedItem(ReadEditedLine(), item)) {
    WriteLineEnd();
    WriteText("Redo from start", WithLineEnd);
  }
  return item;
}
