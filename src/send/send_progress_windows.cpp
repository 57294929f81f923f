// Standard error as a console on Windows. The progress line is drawn with
// the terminal's sequences, which the console takes once asked to.
#include <windows.h>

#include <cstdlib>

#include "send/send_progress.h"

namespace {
constexpr int UsualWidth = 80;

HANDLE ErrorConsole() { return GetStdHandle(STD_ERROR_HANDLE); }

DWORD ModeFound = 0;

void PutModeBack() { SetConsoleMode(ErrorConsole(), ModeFound); }
}  // namespace

// A console too old for the sequences gets no progress line.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  if (GetConsoleMode(ErrorConsole(), &mode) == 0) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (SetConsoleMode(ErrorConsole(), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  ModeFound = mode;
  std::atexit(PutModeBack);
  return true;
}

// One column less than the window: the console moves to the next line as
// soon as the last column is written.
int StandardErrorWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(ErrorConsole(), &info) == 0) return UsualWidth - 1;
  return info.srWindow.Right - info.srWindow.Left;
}
