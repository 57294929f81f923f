/*
 * Turns the word `auto` into a device name by sorting the listed ports into USB and others. One
 * USB port is chosen; none or several leave the port empty and fill `problem` with a line naming
 * what there is, so `problem` has to be looked at before `port`.
 */
#include "ports/auto_port.h"

#include "ports/host_ports.h"
#include "ports/port_lines.h"

namespace {

std::string Listed(const std::vector<const PortEntry*>& ports) {
  std::string text;
  for (const PortEntry* port : ports) {
    if (!text.empty()) text += ", ";
    text += port->device + " (" + PortWhat(*port) + ")";
  }
  return text;
}

std::string NoneText(const std::vector<const PortEntry*>& others, const std::vector<std::string>& hints) {
  std::string text = "auto: no USB serial port found";
  text += others.empty() ? "; no other serial port either" : "; the other ports: " + Listed(others);
  for (const std::string& hint : hints) text += "; " + hint;
  return text;
}

}  // namespace

PortChoice ChooseAutoPort(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsbHints) {
  std::vector<const PortEntry*> usb;
  std::vector<const PortEntry*> others;
  // Both lists point into `ports` instead of copying, so they must not outlive this call.
  for (const PortEntry& port : ports) (port.kind == PortKind::Usb ? usb : others).push_back(&port);
  if (usb.empty()) return {{}, NoneText(others, noUsbHints), {}};
  if (usb.size() > 1)
    return {{}, "auto: " + std::to_string(usb.size()) + " USB serial ports, name one: " + Listed(usb), {}};
  return {usb[0]->device, {}, PortWhat(*usb[0])};
}

PortChoice ResolvePortName(std::string_view port) {
  // The match is exact: `AUTO` passes through as an ordinary name.
  if (port != AutoPortName) return {std::string(port), {}, {}};
  return ChooseAutoPort(ListHostPorts(), NoUsbPortHints());
}
