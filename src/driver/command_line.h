// The command line, for scripts: every way of running hex2kit with
// arguments. RunCommandLine reads the flags (command_options.h), makes them
// the run's Settings with the kit's profile under them (settings_reading.h),
// lets the mode's row of the mode table (modes.h) judge what goes together,
// resolves the PORT, and runs the mode. RunScreenWithProfile is `hex2kit`
// alone with a default kit's port; ScreenUnavailableReason says when the
// screen run cannot start.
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
