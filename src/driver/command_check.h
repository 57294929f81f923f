// hex2kit --check FILE...: each HEX file checked, nothing written.
#pragma once

#include "driver/command_options.h"

// Checks options.files; returns the exit status (0 clean, 1 a defect or a
// file that could not be read).
int CheckFiles(const CommandOptions& options);
