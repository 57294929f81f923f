// hex2kit --receive [PORT] OUT.HEX: the kit's memory dumped over its serial
// line and written as an Intel HEX file.
#pragma once

#include <string>

#include "driver/settings.h"

std::string ReceiveUsageProblem(const Settings& settings);
// Returns the exit status: 0 with OUT written, else 1 and nothing written.
int RunReceive(const Settings& settings);
