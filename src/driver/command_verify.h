// hex2kit --verify [PORT] FILE, and --send PORT FILE --verify: the kit's
// memory dumped over each range of FILE and compared with it byte by byte.
#pragma once

#include <string>
#include <string_view>

#include "driver/command_options.h"

std::string VerifyUsageProblem(const CommandOptions& options);
// FILE is the last of the FILEs. Returns the exit status.
int RunVerify(const CommandOptions& options);
// After a send: `file` is the KIT file that went to the kit.
int VerifyFileOnKit(const CommandOptions& options, std::string_view file);
