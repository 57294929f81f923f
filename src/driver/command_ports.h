// hex2kit --ports: the serial ports of this machine, a line each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/settings.h"

// What makes a --ports command line unusable; empty when it is sound.
std::string PortsUsageProblem(const Settings& settings);
// Prints the ports; 0 even when there is none.
int RunPorts(const Settings& settings);
// The port to open for a PORT as given: `auto` becomes the only USB serial
// port, said on standard error; nothing, with the reason printed, when
// there is none or several.
std::optional<std::string> PortToOpen(std::string_view given);
