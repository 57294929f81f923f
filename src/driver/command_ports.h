// hex2kit --ports: the serial ports of this machine, a line each.
#pragma once

#include <string>

#include "driver/command_options.h"

// What makes a --ports command line unusable; empty when it is sound.
std::string PortsUsageProblem(const CommandOptions& options);
// Prints the ports; 0 even when there is none.
int RunPorts();
