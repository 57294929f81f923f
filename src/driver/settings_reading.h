// Reading the Settings of a run once: the flags first, then the chosen
// kit's profile for every key no flag gave, then each key's default. Each
// value is read and checked here, its problem named by where it came from:
// a flag's as a usage error ("--baud needs ..."), a profile's by its place
// ("hex2kit.toml:4: baud needs ...").
#pragma once

#include <string>

#include "driver/command_options.h"
#include "driver/settings.h"

// Fills `settings` for the mode's row. Returns 0, or 2 with every problem
// printed already.
int ReadSettings(const CommandOptions& options, Settings& settings);

// `auto` as the PORT becomes the only USB serial port (said on standard
// error); false, the reason printed, when there is none or several.
bool ResolvePortSetting(Settings& settings);
