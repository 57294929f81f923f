// --ports --json: one object per serial port with what the listing knows
// of it, then the hints for when no USB port is there.
#pragma once

#include <string>
#include <vector>

#include "ports/port_entry.h"

// {"port","device","kind","usb","detail","driver","access","holders",
// "hints"} per port, then {"hint"} each of `noUsb` when no port is a USB
// one. 0 when every line was written, else the host's error number.
int PrintPortsJson(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsb);
