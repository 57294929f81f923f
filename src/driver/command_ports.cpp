#include "driver/command_ports.h"

#include "driver/command_output.h"
#include "ports/host_ports.h"
#include "ports/port_lines.h"

std::string PortsUsageProblem(const CommandOptions& options) {
  return options.files.empty() ? std::string() : "--ports takes no FILE";
}

int RunPorts() {
  PrintOut(PortListing(ListHostPorts(), NoUsbPortHints()));
  return 0;
}
