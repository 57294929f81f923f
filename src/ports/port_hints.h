// The usual causes of a port that comes and goes or will not answer, from
// what the machine has: brltty takes CH340 and CP210x adapters for braille
// displays; ModemManager probes new ttyACM ports with AT commands.
#pragma once

#include <string>
#include <vector>

#include "ports/port_entry.h"

struct HostFacts {
  bool brlttyInstalled = false;
  bool modemManagerRunning = false;
};

// The lines for one port found.
std::vector<std::string> PortHints(const PortEntry& port, const HostFacts& facts);
// The lines for a USB serial port looked for and not found.
std::vector<std::string> MissingPortHints(const HostFacts& facts);
