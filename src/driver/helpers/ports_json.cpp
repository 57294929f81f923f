/*
 * Turns each port entry into one JSON object and prints them in the order of the list. PortObject
 * puts an entry together from the smaller builders, which give null for what is unknown or does
 * not apply, so that a reader finds the same keys for each port; only "note" is left out when
 * empty. The first failed write ends the listing with its error number.
 */
#include "driver/helpers/ports_json.h"

#include <string_view>

#include "driver/helpers/json_lines.h"

namespace {

std::string_view KindName(PortKind kind) {
  switch (kind) {
    case PortKind::Usb:
      return "usb";
    case PortKind::Bluetooth:
      return "bluetooth";
    case PortKind::BuiltIn:
      return "built_in";
    case PortKind::Other:
      // Other leaves the switch for the return below it, which also gives a value outside the
      // enumerators a name.
      break;
  }
  return "other";
}

// Text the host does not know is null, not "".
JsonObject TextOrNull(const std::string& text) { return text.empty() ? JsonObject() : JsonObject(text); }

JsonObject UsbObject(const PortEntry& port) {
  // A port of another kind keeps its "usb" key, with null as the value.
  if (port.kind != PortKind::Usb) return nullptr;
  const UsbIdentity& usb = port.usb;
  JsonObject object;
  object["vendor"] = usb.vendorId;
  object["product"] = usb.productId;
  object["serial"] = TextOrNull(usb.serial);
  object["vendor_name"] = TextOrNull(usb.maker);
  object["product_name"] = TextOrNull(usb.product);
  object["interface"] = TextOrNull(usb.interface);
  return object;
}

// Null where the host has no such rule (Windows).
JsonObject AccessObject(const PortAccess& access) {
  if (!access.known) return nullptr;
  JsonObject object;
  object["may_open"] = access.mayOpen;
  object["reason"] = TextOrNull(access.reason);
  object["fix"] = TextOrNull(access.fix);
  return object;
}

// No holders gives an empty array and not null; a holder whose name is unknown still appears with
// its pid and a null name.
JsonObject HoldersArray(const std::vector<PortHolder>& holders) {
  JsonObject array = JsonObject::array();
  for (const PortHolder& holder : holders)
    array.push_back({{"pid", holder.pid}, {"name", TextOrNull(holder.name)}});
  return array;
}

JsonObject PortObject(const PortEntry& port) {
  JsonObject object;
  object["port"] = NameToUse(port);
  object["device"] = port.device;
  if (!port.stableNote.empty()) object["note"] = port.stableNote;
  object["kind"] = KindName(port.kind);
  object["usb"] = UsbObject(port);
  object["detail"] = TextOrNull(port.detail);
  object["driver"] = TextOrNull(port.driver);
  object["access"] = AccessObject(port.access);
  object["holders"] = HoldersArray(port.holders);
  object["hints"] = port.hints;
  return object;
}

}  // namespace

int PrintPortsJson(const std::vector<PortEntry>& ports, const std::vector<std::string>& noUsb) {
  // Stays false for an empty list too, so with no ports at all the hints are the whole output.
  bool usbFound = false;
  for (const PortEntry& port : ports) {
    if (const int failure = PrintJsonLine(PortObject(port))) return failure;
    usbFound = usbFound || port.kind == PortKind::Usb;
  }
  if (usbFound) return 0;
  for (const std::string& hint : noUsb)
    if (const int failure = PrintJsonLine({{"hint", hint}})) return failure;
  return 0;
}
