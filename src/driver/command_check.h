// hex2kit --check FILE...: each HEX file checked, nothing written.
#pragma once

#include <string>

#include "driver/settings.h"

// "" when there is a FILE to check.
std::string CheckUsageProblem(const Settings& settings);

// Checks settings.files; returns the exit status (0 clean, 1 a defect or a
// file that could not be read).
int CheckFiles(const Settings& settings);
