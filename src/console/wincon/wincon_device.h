// The pieces of the Windows console device shared by its files
// (wincon_*.cpp): the one state they work on, and the undo of every change
// made to the console.
#pragma once

#include <windows.h>

#include <deque>

#include "console/device.h"
#include "console/terminal/screen_painter.h"
#include "console/wincon/cell_painter.h"

struct WindowsConsoleState {
  bool open = false;
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  COORD origin{};  // the console cell of row 1, column 1
  CellPainter painter;
  UpdatePacing pacing;
  bool cursorShown = false;  // the console's cursor is hidden when the device opens
  COORD cursorPlaced{-1, -1};
  bool redrawRequested = false;  // the console was resized: the next update draws it whole
  std::deque<PcKey> keys;        // keys read but not yet taken (a key's repeats)
};

extern WindowsConsoleState Console;

// ---- Changes to the console and their undo (wincon_changes.cpp) ----------

// Records how the console is now; false when it is no console.
bool RecordConsoleState(HANDLE input, HANDLE output);
// Input without line editing or echo, Ctrl-C to the control handler, size
// changes reported; the cursor hidden.
void ChangeConsoleModes();
void ShowConsoleCursor(bool shown);
// Puts back the modes, the cursor and the colours recorded, and leaves the
// cursor on row 25, column 1, under the frame (a line end after the last
// row where the console has only 24). Safe from any thread and to repeat:
// only the first call after ChangeConsoleModes acts.
void PutConsoleBack();

// ---- Keys (wincon_keys.cpp) ----------------------------------------------

// Asks the console for its input once, before anything is drawn. A console
// host that reads a terminal (as wine's does) takes the terminal out of
// its line mode only at the first request for input; keys typed while the
// first screen is up would otherwise be echoed onto it by the terminal.
void StartConsoleInput();

// ---- The ways out (wincon_control.cpp) -----------------------------------

// The console on the put-back list while the device is open.
void InstallConsoleControl();
void RemoveConsoleControl();
// A console that can no longer be read is gone, as a hung-up terminal is:
// the console put back, no temporary file left, exit status 1.
[[noreturn]] void EndOnLostConsole();
