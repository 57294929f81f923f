// Every change made to the Windows console, recorded before it is made: each
// way out (the close, exit, the control handler, a crash) runs the same
// undo.
#include <atomic>

#include "console/console.h"
#include "console/wincon/wincon_device.h"

namespace {

struct RecordedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = NormalAttribute;
  COORD frameOrigin{};
};

RecordedConsole Recorded;
std::atomic<bool> ChangesInForce{false};

// Line editing, echo, mouse and the console's own escape sequences off;
// Ctrl-C still goes to the control handler, so it breaks a conversion too.
constexpr DWORD ScreenInputMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;

CONSOLE_CURSOR_INFO CursorShape(bool shown) {
  CONSOLE_CURSOR_INFO shape = Recorded.cursor;
  if (shape.dwSize < 1 || shape.dwSize > 100) shape.dwSize = 25;
  shape.bVisible = shown ? TRUE : FALSE;
  return shape;
}

// The cursor on row 25, column 1, so the shell's prompt comes under the
// frame; a console of 24 rows scrolls the frame up one row for it.
void LeaveCursorUnderFrame() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(Recorded.output, &info) == 0) return;
  int lastRow = ScreenRows - 1;
  COORD under{Recorded.frameOrigin.X, static_cast<SHORT>(Recorded.frameOrigin.Y + lastRow)};
  if (under.Y < info.dwSize.Y) {
    SetConsoleCursorPosition(Recorded.output, under);
    return;
  }
  SetConsoleCursorPosition(Recorded.output, COORD{under.X, static_cast<SHORT>(info.dwSize.Y - 1)});
  DWORD written = 0;
  WriteConsoleW(Recorded.output, L"\n", 1, &written, nullptr);
}

}  // namespace

bool RecordConsoleState(HANDLE input, HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  RecordedConsole recorded;
  recorded.input = input;
  recorded.output = output;
  if (GetConsoleMode(input, &recorded.inputMode) == 0 || GetConsoleMode(output, &recorded.outputMode) == 0 ||
      GetConsoleCursorInfo(output, &recorded.cursor) == 0 || GetConsoleScreenBufferInfo(output, &info) == 0)
    return false;
  recorded.attributes = info.wAttributes;
  recorded.frameOrigin = COORD{info.srWindow.Left, info.srWindow.Top};
  Recorded = recorded;
  return true;
}

void ChangeConsoleModes() {
  ChangesInForce = true;
  SetConsoleMode(Recorded.input, ScreenInputMode);
  // Processed output, so that the bell and the last line end are obeyed.
  SetConsoleMode(Recorded.output, Recorded.outputMode | ENABLE_PROCESSED_OUTPUT);
  ShowConsoleCursor(false);
}

void ShowConsoleCursor(bool shown) {
  CONSOLE_CURSOR_INFO shape = CursorShape(shown);
  SetConsoleCursorInfo(Recorded.output, &shape);
}

void RestoreConsoleAtOnce() { PutConsoleBack(); }

void PutConsoleBack() {
  if (!ChangesInForce.exchange(false)) return;
  SetConsoleTextAttribute(Recorded.output, Recorded.attributes);
  LeaveCursorUnderFrame();
  SetConsoleCursorInfo(Recorded.output, &Recorded.cursor);
  SetConsoleMode(Recorded.output, Recorded.outputMode);
  SetConsoleMode(Recorded.input, Recorded.inputMode);
}
