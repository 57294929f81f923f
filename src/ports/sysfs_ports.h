// The serial ports of a Linux machine from its sysfs tree and the links
// udev makes under /dev/serial, both found under `root` ("/" for the
// machine itself, a recorded tree for the tests). What the tree says only:
// access, holders and hints are the caller's.
#pragma once

#include <filesystem>
#include <vector>

#include "ports/port_entry.h"

// Every tty with a device behind it (no virtual console, no pseudo-
// terminal), but for a UART slot with no UART in it; USB ports first, then
// Bluetooth, then built-in, each in the natural order of their names.
std::vector<PortEntry> ListSysfsPorts(const std::filesystem::path& root);
