#include "driver/command_ports.h"

#include "driver/command_output.h"
#include "ports/host_ports.h"
#include "ports/port_lines.h"

std::string PortsUsageProblem(const CommandOptions& options) {
  if (!options.files.empty()) return "--ports takes no FILE";
  if (!options.output.empty() || options.strict) return "--ports takes no other option";
  return {};
}

int RunPorts() {
  PrintOut(PortListing(ListHostPorts(), NoUsbPortHints()));
  return 0;
}
