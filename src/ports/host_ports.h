// The serial ports of this machine as its own device database tells them,
// with what stands between this user and each. Nothing here opens a port
// (an open may reset the board behind it). One implementation per host:
// host_ports_posix.cpp (sysfs), host_ports_windows.cpp (SetupAPI).
#pragma once

#include <string>
#include <vector>

#include "ports/port_entry.h"

std::vector<PortEntry> ListHostPorts();
// The likely causes when no USB serial port is there.
std::vector<std::string> NoUsbPortHints();

// What helps with a port that could not be opened, for the end of the
// message that says so; empty when nothing is known.
std::string PermissionFix(const std::string& port);
std::string BusyFix(const std::string& port);
std::string MissingPortFix(const std::string& port);
