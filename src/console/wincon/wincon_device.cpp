// The console device on the Windows console: taking it over, showing the
// screen model cell by cell, and giving it back as it was.
#include "console/wincon/wincon_device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/stop/errors.h"

// Shared with the key reading, which queues keys here and sets redrawRequested when the console
// reports a resize; ShowScreen acts on that request.
WindowsConsoleState Console;

namespace {

// The frame needs 80 columns and the 24 rows the program writes on; row 25
// is shown only where the console has it.
constexpr int FewestRows = ScreenRows - 1;

struct ConsoleSize {
  int columns = 0;
  int rows = 0;
};

ConsoleSize WindowSize(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  // The window's edges are inclusive, hence the added 1: Left 0 and Right 79 are 80 columns.
  return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

void CheckConsoleSize(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  ConsoleSize window = WindowSize(info);
  // The smaller of window and buffer counts in each direction. This runs before any console mode
  // is changed, so the message and the exit need no undo.
  ConsoleSize size{std::min<int>(window.columns, info.dwSize.X), std::min<int>(window.rows, info.dwSize.Y)};
  if (size.columns >= ScreenColumns && size.rows >= FewestRows) return;
  std::fprintf(stderr, "hex2kit: the screen needs a terminal of at least %dx%d; this one is %dx%d\n",
               ScreenColumns, FewestRows, size.columns, size.rows);
  EndProgram(1);
}

// The rows of the frame that lie inside the console's buffer.
int RowsAvailable(const CONSOLE_SCREEN_BUFFER_INFO& info, COORD origin) {
  // Counted from the origin down to the buffer's end, not the window's: a 24-row buffer with
  // origin row 0 gives 24, a 300-row one gives the full 25.
  return std::min<int>(ScreenRows, info.dwSize.Y - origin.Y);
}

// The whole window blank in the console's own colours, as a terminal is
// cleared before the frame is drawn on it.
void ClearWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(Console.output, &info) == 0) return;
  DWORD done = 0;
  // Only the rows in the window are blanked, but each over the buffer's whole width; text scrolled
  // off above stays.
  for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
    COORD start{0, row};
    FillConsoleOutputCharacterW(Console.output, L' ', static_cast<DWORD>(info.dwSize.X), start, &done);
    FillConsoleOutputAttribute(Console.output, info.wAttributes, static_cast<DWORD>(info.dwSize.X), start,
                               &done);
  }
}

// Takes the cells from the live Screen, so it must run before the model changes again after the
// runs were computed.
void WriteCellRun(const CellRun& run) {
  std::vector<CHAR_INFO> cells;
  const ScreenRow& row = Screen.rows[static_cast<std::size_t>(run.row - 1)];
  for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
    ConsoleCell cell = ConsoleCellOf(row[static_cast<std::size_t>(column - 1)], Console.painter.look);
    CHAR_INFO shown{};
    shown.Char.UnicodeChar = static_cast<WCHAR>(cell.character);
    shown.Attributes = cell.attribute;
    cells.push_back(shown);
  }
  // Model rows and columns count from 1, console cells from 0. With origin column 0, a run of
  // columns 3 to 11 has nine cells and covers console columns 2 to 10, both edges inclusive.
  auto left = static_cast<SHORT>(Console.origin.X + run.firstColumn - 1);
  auto top = static_cast<SHORT>(Console.origin.Y + run.row - 1);
  SMALL_RECT area{left, top, static_cast<SHORT>(left + std::ssize(cells) - 1), top};
  WriteConsoleOutputW(Console.output, cells.data(), COORD{static_cast<SHORT>(cells.size()), 1}, COORD{0, 0},
                      &area);
}

void PlaceCursorOnConsole() {
  if (Screen.cursorVisible) {
    COORD at{
        static_cast<SHORT>(Console.origin.X + std::clamp(Screen.cursorColumn, 1, ScreenColumns) - 1),
        static_cast<SHORT>(Console.origin.Y + std::clamp(Screen.cursorRow, 1, Console.painter.rows) - 1)};
    // The console is called only when the position differs from the last one placed. While the
    // cursor is hidden its position is left alone, and it is moved before it is shown again, so it
    // never appears at the old place.
    if (at.X != Console.cursorPlaced.X || at.Y != Console.cursorPlaced.Y)
      SetConsoleCursorPosition(Console.output, at);
    Console.cursorPlaced = at;
  }
  if (Screen.cursorVisible != Console.cursorShown) ShowConsoleCursor(Screen.cursorVisible);
  Console.cursorShown = Screen.cursorVisible;
}

// After a resize the console's cells are not known any more.
void RedrawWhenRequested() {
  if (!Console.redrawRequested) return;
  Console.redrawRequested = false;
  CONSOLE_SCREEN_BUFFER_INFO info;
  // If the query fails, the former row count stays in use. The origin is kept as it was at
  // opening.
  if (GetConsoleScreenBufferInfo(Console.output, &info) != 0)
    Console.painter.rows = RowsAvailable(info, Console.origin);
  ClearWindow();
  ForgetShownCells(Console.painter);
  // No real position equals -1, -1, so the next visible cursor is placed anew even if the model's
  // cursor has not moved.
  Console.cursorPlaced = COORD{-1, -1};
}

CellLook HostCellLook(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  // NO_COLOR counts only when it is set and not empty.
  const char* noColor = std::getenv("NO_COLOR");
  // Only the colour bits: the console's own grid and reverse bits stay off.
  return {noColor != nullptr && noColor[0] != '\0', static_cast<std::uint16_t>(info.wAttributes & 0xFF)};
}

void CloseAtExit() { CloseConsoleDevice(); }

// The steady clock does not jump when the system time is set, so the pacing of updates is not
// upset by it.
std::int64_t NowMillis() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace

void OpenConsoleDevice() {
  if (Console.open) return;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;  // no console: nothing to show on
  CheckConsoleSize(info);
  // Starts from a fresh state: no queued keys from an earlier opening, and a shadow marked
  // unknown, so the first paint sends every cell.
  Console = WindowsConsoleState{};
  Console.input = input;
  Console.output = output;
  Console.origin = COORD{info.srWindow.Left, info.srWindow.Top};
  Console.painter.rows = RowsAvailable(info, Console.origin);
  Console.painter.look = HostCellLook(info);
  static bool atExitRegistered = false;
  // Registered once for the whole run, however often the device is opened; a failed registration
  // is tried again at the next opening.
  if (!atExitRegistered) atExitRegistered = std::atexit(CloseAtExit) == 0;
  // The order matters: the state is recorded before anything changes, and the put-back is
  // installed before the modes change, so an end in between still has what it needs to undo them.
  if (!RecordConsoleState(input, output)) return;
  InstallConsoleControl();
  ChangeConsoleModes();
  StartConsoleInput();
  ClearWindow();
  // Set before the first paint, because ShowScreen does nothing while the device is closed.
  Console.open = true;
  ShowScreen(ShowWhen::Now);
}

// The last paint comes first, since putting the console back moves the cursor under the frame and
// restores its modes. A repeated call returns at once, so the exit handler does no harm after an
// ordinary close.
void CloseConsoleDevice() {
  if (!Console.open) return;
  ShowScreen(ShowWhen::Now);
  PutConsoleBack();
  RemoveConsoleControl();
  Console.open = false;
}

bool ConsoleDeviceIsOpen() { return Console.open; }

void ShowScreen(ShowWhen when) {
  if (!Console.open) return;
  RedrawWhenRequested();
  std::int64_t now = NowMillis();
  // An update that is not due leaves the shadow untouched, so its changes are still found by a
  // later call.
  if (when == ShowWhen::WhenDue && !UpdateIsDue(Console.pacing, now)) return;
  NoteUpdate(Console.pacing, now);
  for (const CellRun& run : ChangedCellRuns(Console.painter, Screen)) WriteCellRun(run);
  PlaceCursorOnConsole();
}

bool ConsoleIsRedirected() {
  DWORD mode = 0;
  // One redirected side is enough: GetConsoleMode fails on a file or a pipe.
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0 ||
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0;
}
