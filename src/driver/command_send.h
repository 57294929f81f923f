// hex2kit --send PORT [FILE]: the KIT file sent to a kit over its serial line.
#pragma once

#include <string>

#include "driver/settings.h"

// What makes a --send command line unusable; empty when it is sound.
std::string SendUsageProblem(const Settings& settings);
// Converts FILE when it is a HEX file, sends its KIT file; without FILE,
// the screen run and then the send. Returns the exit status.
int RunSend(const Settings& settings);
