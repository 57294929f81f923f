/*
 * Reads the bus, the USB vendor and product, and the serial number out of Windows device ID
 * strings by text work alone. Keys and bus names are matched without regard to case, and an ID
 * without the expected shape gives empty text or PortKind::Other, not an error.
 */
#include "ports/device_ids.h"

#include <string>
#include <vector>

#include "console/ascii_case.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The four hex digits after `key` (VID_, PID_), or nothing.
std::string FieldAfter(std::string_view id, std::string_view key) {
  // The key is found in an upper-cased copy but the digits are cut from `id` at the same offset,
  // so upper-casing must not change the length.
  const std::string upper = UpperCased(id);
  const std::size_t at = upper.find(key);
  if (at == std::string::npos || at + key.size() + 4 > id.size()) return {};
  return Lower(id.substr(at + key.size(), 4));
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool StartsWithBus(std::string_view id, std::string_view bus) { return UpperCased(id).starts_with(bus); }

}  // namespace

void ReadUsbIds(std::string_view hardwareId, UsbIdentity& usb) {
  usb.vendorId = FieldAfter(hardwareId, "VID_");
  usb.productId = FieldAfter(hardwareId, "PID_");
  // Vendor and product count only as a pair; half an identity is dropped.
  if (usb.vendorId.empty() || usb.productId.empty()) {
    usb.vendorId.clear();
    usb.productId.clear();
  }
}

std::string SerialOfInstanceId(std::string_view instanceId) {
  const std::vector<std::string_view> parts = Split(instanceId, '\\');
  if (parts.size() < 3) return {};
  if (StartsWithBus(instanceId, "FTDIBUS\\")) {
    // VID_0403+PID_6001+A50285BIA splits into three fields; the third loses its last letter and
    // gives A50285BI. A field of one character would leave nothing, hence the minimum of two.
    const std::vector<std::string_view> fields = Split(parts[1], '+');
    if (fields.size() < 3 || fields[2].size() < 2) return {};
    return std::string(fields[2].substr(0, fields[2].size() - 1));
  }
  if (!StartsWithBus(instanceId, "USB\\") || parts[2].empty() || parts[2].find('&') != std::string_view::npos)
    return {};
  return std::string(parts[2]);
}

PortKind KindOfDevice(std::string_view hardwareId, std::string_view instanceId) {
  // The hardware ID is tried against every bus first; the instance ID decides only when that one
  // names no known bus.
  for (std::string_view id : {hardwareId, instanceId}) {
    if (StartsWithBus(id, "USB\\") || StartsWithBus(id, "FTDIBUS\\")) return PortKind::Usb;
    if (StartsWithBus(id, "BTHENUM\\") || StartsWithBus(id, "BTHMODEM\\")) return PortKind::Bluetooth;
    if (StartsWithBus(id, "ACPI\\") || StartsWithBus(id, "*PNP05")) return PortKind::BuiltIn;
  }
  return PortKind::Other;
}
