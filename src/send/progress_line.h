// The progress of a send on the command line: one line on standard error,
// drawn again in place while standard error is a terminal.
#pragma once

#include <string>

#include "send/send_view.h"

// The line at most `width` columns: bytes and lines sent of the total, a
// bar, the rate and the time left.
std::string ProgressLineText(const SendProgress& progress, int width);

// Standard error as the progress line's terminal (the host's side,
// progress_line_posix.cpp or progress_line_windows.cpp).
bool StandardErrorIsTerminal();
int StandardErrorWidth();

// The line drawn at most about ten times a second, and cleared at the end.
SendView ProgressLineView();
