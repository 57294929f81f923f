// Standard error as a console on Windows. The progress line is drawn with
// the terminal's sequences, which the console takes once asked to.
#include <windows.h>

#include <cstdlib>

#include "send/progress_line.h"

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

// The columns of the console window (the line leaves the last one free).
int StandardErrorWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(ErrorConsole(), &info) == 0) return UsualWidth;
  return info.srWindow.Right - info.srWindow.Left + 1;
}
