// The pieces of the terminal device shared by its files (terminal_*.cpp):
// the one state they work on, and the undo of every change made to the
// terminal.
#pragma once

#include <csignal>
#include <string>

#include "console/terminal/key_decoder.h"
#include "console/terminal/screen_painter.h"

struct TerminalState {
  bool open = false;
  ScreenPainter painter;
  UpdatePacing pacing;
  KeyDecoder decoder;
  std::string output;  // one update, written with one write()
};

extern TerminalState Terminal;

// Set by a signal when the terminal no longer shows the model (resized, or
// back from a stop); the next update draws it whole.
extern volatile std::sig_atomic_t RedrawRequested;

Millis NowMillis();
// Writes every byte, going on after interruptions; async-signal-safe.
void WriteToTerminal(const char* bytes, std::size_t length);

// ---- Changes to the terminal and their undo (terminal_changes.cpp) --------

// Puts the terminal in `mode` and records the mode it was in.
bool ChangeTerminalMode(void (*makeMode)(struct termios&));
// Sends `apply` now; `undo` puts it back.
void ChangeTerminalOutput(const char* apply, const char* undo);
// Undoes every change still in force, the newest first. Async-signal-safe;
// safe to repeat. The changes stay recorded, so they can be made again.
void UndoTerminalChanges();
// Makes again the changes undone (back from a stop). Async-signal-safe.
void RedoTerminalChanges();
void ForgetTerminalChanges();
