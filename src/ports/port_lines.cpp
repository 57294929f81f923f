#include "ports/port_lines.h"

namespace {

std::string Joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

std::string UsbWhat(const PortEntry& port) {
  const UsbIdentity& usb = port.usb;
  std::string what = "USB " + usb.vendorId + ":" + usb.productId;
  what = Joined(what, Joined(usb.maker, usb.product));
  if (!port.detail.empty()) what += ", " + port.detail;
  return what + (usb.serial.empty() ? ", no serial number" : ", serial " + usb.serial);
}

std::string KindWhat(const PortEntry& port) {
  switch (port.kind) {
    case PortKind::Usb:
      return UsbWhat(port);
    case PortKind::Bluetooth:
      return Joined("Bluetooth", port.detail);
    case PortKind::BuiltIn:
      return Joined("built-in", port.detail);
    case PortKind::Other:
      break;
  }
  return Joined("serial port", port.detail);
}

std::string AccessText(const PortAccess& access) {
  if (!access.known) return {};
  return access.mayOpen ? "; you may open it" : "; you may not open it";
}

void AddLine(std::string& lines, const std::string& text) { lines += "  " + text + "\n"; }

}  // namespace

std::string PortWhat(const PortEntry& port) { return KindWhat(port); }

std::string UsbPortsNow(const std::vector<PortEntry>& ports) {
  std::string text;
  for (const PortEntry& port : ports) {
    if (port.kind != PortKind::Usb) continue;
    text += (text.empty() ? "the USB serial ports now: " : ", ") + port.device + " (" + KindWhat(port) + ")";
  }
  return text;
}

std::string AccessAdvice(const PortAccess& access) {
  if (access.mayOpen || access.reason.empty()) return {};
  return access.fix.empty() ? access.reason : access.reason + ": " + access.fix;
}

std::string HoldersText(const std::vector<PortHolder>& holders) {
  std::string text;
  for (const PortHolder& holder : holders) {
    if (!text.empty()) text += ", ";
    text += "PID " + std::to_string(holder.pid) + (holder.name.empty() ? "" : " (" + holder.name + ")");
  }
  return text;
}

std::string PortLines(const PortEntry& port) {
  std::string line = port.stableName.empty() ? port.device : port.stableName + " (" + port.device + ")";
  line += ": " + KindWhat(port);
  if (!port.driver.empty()) line += "; driver " + port.driver;
  line += AccessText(port.access);
  if (!port.holders.empty()) line += "; in use by " + HoldersText(port.holders);
  std::string lines = line + "\n";
  if (!port.stableNote.empty()) AddLine(lines, port.stableNote);
  if (port.access.known && !port.access.mayOpen) AddLine(lines, AccessAdvice(port.access));
  for (const std::string& hint : port.hints) AddLine(lines, hint);
  return lines;
}

std::string PortListing(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsb) {
  std::string lines;
  bool usbFound = false;
  for (const PortEntry& port : ports) {
    lines += PortLines(port);
    usbFound = usbFound || port.kind == PortKind::Usb;
  }
  if (ports.empty()) {
    lines += "no serial port found\n";
  } else if (!usbFound && !noUsb.empty()) {
    lines += "no USB serial port found\n";
  }
  if (!usbFound)
    for (const std::string& hint : noUsb) AddLine(lines, hint);
  return lines;
}
