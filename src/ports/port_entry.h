// A serial port of this machine as the host's device database tells it: the
// name to open it by, what it is, its driver, and what stands between this
// user and opening it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PortKind : std::uint8_t { Usb, Bluetooth, BuiltIn, Other };

// What a USB device says of itself in its descriptors.
struct UsbIdentity {
  std::string vendorId;  // four hex digits, as the descriptor gives them
  std::string productId;
  std::string maker;
  std::string product;
  std::string serial;     // empty when the device has none
  std::string interface;  // bInterfaceNumber, two hex digits; empty when unknown
};

// Why this user may or may not open a port, and what helps.
struct PortAccess {
  bool known = false;  // false where the host has no such rule (Windows)
  bool mayOpen = false;
  std::string reason;  // empty when it may be opened
  std::string fix;     // a command or step that helps; may be empty
};

struct PortHolder {
  long pid = 0;
  std::string name;
};

struct PortEntry {
  std::string device;      // what is opened: /dev/ttyUSB0, COM3
  std::string stableName;  // /dev/serial/by-id/... (or by-path/...); empty when none
  std::string stableNote;  // why stableName is a by-path name, when it is
  PortKind kind = PortKind::Other;
  UsbIdentity usb;
  std::string detail;  // the UART's type, or the name Windows shows
  std::string driver;
  PortAccess access;
  std::vector<PortHolder> holders;
  std::vector<std::string> hints;  // a likely cause and its usual fix, one each
};

// The name a user should give for the port.
inline const std::string& NameToUse(const PortEntry& entry) {
  return entry.stableName.empty() ? entry.device : entry.stableName;
}
