// The kit's profile under the command line: each key no flag gave is taken
// from the kit's table of the file of kit profiles.
#pragma once

#include <string>
#include <string_view>

#include "driver/command_options.h"

// Reads the file (--config FILE, else the first found), picks the kit
// (--kit NAME, else the file's default) and fills what the flags left.
// False when the file or the choice is bad: every problem printed already.
bool ApplyKitProfile(CommandOptions& options);
// A problem with a value (one that starts "--KEY ..."): when the value came
// from a profile, "FILE:LINE: KEY ..."; empty when it came from its flag.
std::string ProfileProblemOf(const CommandOptions& options, std::string_view problem);
// hex2kit --kits: the file, each kit and its settings. Returns the exit status.
int ListKits(const CommandOptions& options);
