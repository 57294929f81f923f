// Command-line conversion: each FILE into its KIT file, without the screen.
#pragma once

#include "driver/command_options.h"

// Converts options.files; returns the exit status.
int ConvertFiles(const CommandOptions& options);
