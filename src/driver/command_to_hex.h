// hex2kit --to-hex FILE.KIT [-o OUT]: a KIT file back into Intel HEX.
#pragma once

#include "driver/settings.h"

// The usage problem of the command line, or "".
std::string ToHexUsageProblem(const Settings& settings);
// Reads the KIT file whole, then writes its HEX text to -o OUT or standard
// output; a line that does not parse is FILE:LINE and no HEX text at all.
// Returns the exit status.
int ConvertKitToHex(const Settings& settings);
