// `auto` as a PORT: the only USB serial port of the machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ports/port_entry.h"

inline constexpr std::string_view AutoPortName = "auto";

struct PortChoice {
  std::string port;     // the port to open
  std::string problem;  // why none could be chosen: one line; empty when chosen
  std::string what;     // what the chosen port is, when `auto` chose it
};

// The only USB port of `ports`; for none or several, a line with what there is.
PortChoice ChooseAutoPort(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsbHints);
// `auto` becomes the only USB serial port of this machine; any other name
// stays as it is. For everything that takes a PORT, before it opens it.
PortChoice ResolvePortName(std::string_view port);
