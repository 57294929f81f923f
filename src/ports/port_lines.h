// What --ports shows: a line per port, and the indented lines under it
// for what stands in the way and how to mend it.
#pragma once

#include <string>
#include <vector>

#include "ports/port_entry.h"

// "USB 1a86:7523 QinHeng Electronics USB Serial, no serial number" and the like.
std::string PortWhat(const PortEntry& port);
// "the USB serial ports now: /dev/ttyUSB1 (USB ...), ..."; empty when there is none.
std::string UsbPortsNow(const std::vector<PortEntry>& ports);
// "not in group dialout: sudo usermod ..."; empty when the port may be opened.
std::string AccessAdvice(const PortAccess& access);
std::string HoldersText(const std::vector<PortHolder>& holders);
// The port's line and those under it, each ending in a new line.
std::string PortLines(const PortEntry& port);
// The whole listing; `noUsb` are the lines for when no USB port is there.
std::string PortListing(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsb);
