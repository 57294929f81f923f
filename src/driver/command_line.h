// Command-line conversion, for scripts: hex2kit FILE..., hex2kit -.
#pragma once

#include <string_view>

// Why the screen cannot run here: standard input or output is not a
// terminal, or the terminal cannot move its cursor (TERM=dumb); "" when it
// can.
std::string_view ScreenUnavailableReason();

// argv as main gets it. Returns the exit status; with no arguments, says
// why the screen cannot run and returns 2.
int RunCommandLine(int argc, char** argv);
// The screen run of `hex2kit` alone: when the default kit's profile names a
// port, its KIT file is sent to that kit at the end. Returns the exit status.
int RunScreenWithProfile();
