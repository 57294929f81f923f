/*
 * Lists the host's serial ports, as JSON or as words from the same list and hints, and settles
 * which port a given PORT means before it is opened.
 */
#include "driver/command_ports.h"

#include "driver/helpers/json_lines.h"
#include "driver/helpers/output.h"
#include "driver/helpers/ports_json.h"
#include "ports/auto_port.h"
#include "ports/host_ports.h"
#include "ports/port_lines.h"

std::string PortsUsageProblem(const Settings& settings) {
  return settings.files.empty() ? std::string() : "--ports takes no FILE";
}

std::optional<std::string> PortToOpen(std::string_view given) {
  const PortChoice choice = ResolvePortName(given);
  if (!choice.problem.empty()) {
    ReportProblem(Failure::Port, choice.problem);
    return std::nullopt;
  }
  // Standard error keeps this remark out of the results on standard output, which may be JSON
  // Lines.
  if (!choice.what.empty()) PrintError("hex2kit: auto: " + choice.port + " (" + choice.what + ")\n");
  return choice.port;
}

int RunPorts(const Settings& /*settings*/) {
  if (JsonLines()) {
    PrintPortsJson(ListHostPorts(), NoUsbPortHints());
    return 0;
  }
  PrintOut(PortListing(ListHostPorts(), NoUsbPortHints()));
  return 0;
}
