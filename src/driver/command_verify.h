// hex2kit --verify [PORT] FILE, and --send PORT FILE --verify: the kit's
// memory dumped over each range of FILE and compared with it byte by byte.
#pragma once

#include <string>
#include <string_view>

#include "driver/settings.h"

std::string VerifyUsageProblem(const Settings& settings);
// FILE is the last of the FILEs. Returns the exit status.
int RunVerify(const Settings& settings);
// After a send: `file` is the KIT file that went to the kit.
int VerifyFileOnKit(const Settings& settings, std::string_view file);
