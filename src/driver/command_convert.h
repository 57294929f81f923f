// Command-line conversion: each FILE into its KIT file, without the screen.
#pragma once

#include <string>

#include "driver/settings.h"

// FILE..., one FILE with -o, or - alone; "" when they are sound.
std::string ConvertUsageProblem(const Settings& settings);

// Converts settings.files; returns the exit status.
int ConvertFiles(const Settings& settings);
