/*
 * Builds the text shown for serial ports, from a phrase about one port up to the whole listing.
 * PortWhat describes the hardware by its kind, PortLines adds driver, access and holders to it and
 * puts advice on indented lines below, and PortListing strings those blocks together. Printable is
 * applied to the single pieces as they are put in, before the line breaks are added, because it
 * would turn a "\n" into "?" as well.
 */
#include "ports/port_lines.h"

namespace {

// What a device says of itself and what a process calls itself reach the
// terminal: their control characters (C0, DEL, and C1 as UTF-8 writes them)
// are shown as "?", so none of them can move the cursor or set the
// terminal's modes.
std::string Printable(std::string text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F are written in UTF-8 as C2 80 to C2 9F. The size test comes before the next
    // byte is read, so a C2 at the very end is kept as it is.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0 &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80;
    if (byte < 0x20 || byte == 0x7F || c1) {
      shown += '?';
      // Steps over the second byte too, so the pair C2 9B becomes one "?" and not "?" followed by
      // a stray 9B.
      if (c1) ++at;
      continue;
    }
    shown += text[at];
  }
  return shown;
}

// Puts a blank only between two parts that both have text, so a device without a maker or product
// leaves no double or trailing blank.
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
  // Without a known rule mayOpen is still false, which would read as a refusal; saying nothing
  // avoids that.
  if (!access.known) return {};
  return access.mayOpen ? "; you may open it" : "; you may not open it";
}

void AddLine(std::string& lines, const std::string& text) { lines += "  " + text + "\n"; }

}  // namespace

std::string PortWhat(const PortEntry& port) { return Printable(KindWhat(port)); }

std::string UsbPortsNow(const std::vector<PortEntry>& ports) {
  std::string text;
  for (const PortEntry& port : ports) {
    if (port.kind != PortKind::Usb) continue;
    // The text is still empty only at the first USB port, so the heading is written once and later
    // ports get a comma.
    text += (text.empty() ? "the USB serial ports now: " : ", ") + Printable(port.device) + " (" +
            PortWhat(port) + ")";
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
    text += "PID " + std::to_string(holder.pid) +
            (holder.name.empty() ? "" : " (" + Printable(holder.name) + ")");
  }
  return text;
}

std::string PortLines(const PortEntry& port) {
  // The stable name leads and the device follows in brackets; without a stable name the device
  // stands alone.
  std::string line =
      Printable(port.stableName.empty() ? port.device : port.stableName + " (" + port.device + ")");
  line += ": " + PortWhat(port);
  if (!port.driver.empty()) line += "; driver " + Printable(port.driver);
  line += AccessText(port.access);
  if (!port.holders.empty()) line += "; in use by " + HoldersText(port.holders);
  std::string lines = line + "\n";
  if (!port.stableNote.empty()) AddLine(lines, port.stableNote);
  // The test for known matters: a port with no access rule has mayOpen false and an empty reason,
  // and would get a blank indented line.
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
  // With no port at all the wider message is enough. When there are ports but none is USB, the
  // narrower one is written only if hints follow it, so an empty noUsb adds nothing.
  if (ports.empty()) {
    lines += "no serial port found\n";
  } else if (!usbFound && !noUsb.empty()) {
    lines += "no USB serial port found\n";
  }
  if (!usbFound)
    for (const std::string& hint : noUsb) AddLine(lines, hint);
  return lines;
}
