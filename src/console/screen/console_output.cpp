// Text written at the cursor: the line-end, wrap, control-code and scroll
// rules of the console, and standard output on top of them.
#include "console/screen/console_output.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "console/console.h"
#include "console/device.h"
#include "console/files/host_write.h"
#include "console/screen/screen_model.h"
#include "console/stop/errors.h"

namespace {
constexpr std::uint16_t MoveToColumnAddress = 0x1003;

constexpr int TabWidth = 8;

constexpr std::uint8_t BellCode = 7;
constexpr std::uint8_t TabCode = 9;
constexpr std::uint8_t LineFeedCode = 10;
constexpr std::uint8_t HomeCode = 11;
constexpr std::uint8_t FormFeedCode = 12;
constexpr std::uint8_t CarriageReturnCode = 13;
// Codes 28-31 move the cursor right, left, up and down.
constexpr std::uint8_t FirstCursorMove = 28;
constexpr std::array<std::pair<int, int>, 4> CursorMoves{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

ScreenCell& CursorCell() {
  return Screen.rows[static_cast<std::size_t>(Screen.cursorRow - 1)]
                    [static_cast<std::size_t>(Screen.cursorColumn - 1)];
}

int RoomLeftOnRow() { return Screen.wrapPending ? 0 : ScreenColumns + 1 - Screen.cursorColumn; }

// Stores one code as a glyph at the cursor in the current attribute; a wrap
// left pending after column 80 is carried out first.
void PutGlyph(std::uint8_t code) {
  if (Screen.wrapPending) WriteLineEnd();
  CursorCell() = ScreenCell{code, Screen.attribute};
  if (Screen.cursorColumn == ScreenColumns)
    Screen.wrapPending = true;
  else
    ++Screen.cursorColumn;
}

bool IsTabStop(int column) { return (column - 1) % TabWidth == 0; }

void WriteTab() {
  do PutGlyph(' ');
  while (!Screen.wrapPending && !IsTabStop(Screen.cursorColumn));
}

void MoveCursorBy(int rows, int columns) {
  Screen.wrapPending = false;
  Screen.cursorRow = std::clamp(Screen.cursorRow + rows, 1, ScreenRows);
  Screen.cursorColumn = std::clamp(Screen.cursorColumn + columns, 1, ScreenColumns);
}

void ClearScrollingRows() {
  for (int row = 1; row <= ScrollBottomRow; ++row)
    Screen.rows[static_cast<std::size_t>(row - 1)].fill(ScreenCell{' ', Screen.attribute});
  MoveCursorBy(-ScreenRows, -ScreenColumns);
}

void WriteCode(std::uint8_t code) {
  if (code >= FirstCursorMove && code < FirstCursorMove + CursorMoves.size()) {
    auto [rows, columns] = CursorMoves[code - FirstCursorMove];
    return MoveCursorBy(rows, columns);
  }
  switch (code) {
    case BellCode:
      return Beep();
    case TabCode:
      return WriteTab();
    case LineFeedCode:
    case CarriageReturnCode:
      return WriteLineEnd();
    case HomeCode:
      return MoveCursorBy(-ScreenRows, -ScreenColumns);
    case FormFeedCode:
      return ClearScrollingRows();
    default:
      return PutGlyph(code);
  }
}

// Standard output that takes nothing more has nowhere to report to.
void WriteBytesToStandardOutput(std::string_view text) {
  WriteAllToDescriptor(STDOUT_FILENO, text.data(), text.size());
}

// Down one row in the same column (a pending wrap is carried out instead).
void WriteLineFeed() {
  const int column = Screen.cursorColumn;
  const bool wrapWasPending = Screen.wrapPending;
  WriteLineEnd();
  if (!wrapWasPending) Screen.cursorColumn = column;
}
}  // namespace

void ScrollScreenUp() { ScrollWindowUp(1, 1, ScrollBottomRow, ScreenColumns, Screen.attribute); }

void WriteLineEnd() {
  Screen.wrapPending = false;
  Screen.cursorColumn = 1;
  if (Screen.cursorRow >= ScrollBottomRow) {
    ScrollScreenUp();
    Screen.cursorRow = ScrollBottomRow;
  } else {
    ++Screen.cursorRow;
  }
}

void WriteText(std::string_view text, LineEndChoice lineEnd) {
  if (std::ssize(text) > RoomLeftOnRow() && Screen.cursorColumn != 1) WriteLineEnd();
  for (char c : text) WriteCode(static_cast<std::uint8_t>(c));
  if (lineEnd == WithLineEnd) WriteLineEnd();
  ShowScreen(ShowWhen::WhenDue);
}

void MoveToColumn(int column) {
  if (column < 1 || column > ScreenColumns) RaiseError(ErrorNumber::IllegalFunctionCall, MoveToColumnAddress);
  if (Screen.wrapPending || Screen.cursorColumn > column) WriteLineEnd();
  while (Screen.cursorColumn < column) PutGlyph(' ');
  ShowScreen(ShowWhen::WhenDue);
}

namespace {
// Standard output reaches the screen as a teletype shows it: CR returns to
// column 1 and LF moves down a row, each on its own, so a CR LF is one line
// end; no line end is put in front of a text that does not fit.
void WriteTeletypeText(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == CarriageReturnCode) {
      Screen.cursorColumn = 1;
      Screen.wrapPending = false;
    } else if (code == LineFeedCode) {
      WriteLineFeed();
    } else {
      WriteCode(code);
    }
  }
  ShowScreen(ShowWhen::WhenDue);
}
}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (ConsoleDeviceIsOpen())
    WriteTeletypeText(text);
  else
    WriteBytesToStandardOutput(text);
}
