// hex2kit --kits: the file of kit profiles, each kit and its settings; with
// --kit NAME (or a kit's flags), where each setting of that kit comes from.
#pragma once

#include "driver/settings.h"

// Returns the exit status. Every problem of the file was reported, exit 2,
// before this runs (settings_reading.h).
int ListKits(const Settings& settings);
