/*
 * Picks advice by matching a port's kind and driver against what the host has installed or
 * running. PortHints speaks of a port that is present; MissingPortHints has no port to look at and
 * goes by the host alone.
 */
#include "ports/port_hints.h"

namespace {

const std::string BrlttyFix = "sudo apt remove brltty, then plug the adapter in again";

bool BrlttyTakes(const PortEntry& port) {
  return port.kind == PortKind::Usb && (port.driver == "ch341" || port.driver == "cp210x");
}

}  // namespace

std::vector<std::string> PortHints(const PortEntry& port, const HostFacts& facts) {
  std::vector<std::string> hints;
  if (facts.brlttyInstalled && BrlttyTakes(port))
    hints.push_back("if this port disappears a moment after it is plugged in, brltty is taking it: " +
                    BrlttyFix);
  // A port gets at most one hint, as this driver is none of those BrlttyTakes accepts.
  if (facts.modemManagerRunning && port.driver == "cdc_acm")
    hints.push_back(
        "ModemManager probes new ttyACM ports with AT commands for a while: wait for it, or "
        "sudo systemctl disable --now ModemManager");
  return hints;
}

std::vector<std::string> MissingPortHints(const HostFacts& facts) {
  if (!facts.brlttyInstalled) return {};
  return {"brltty is installed and takes CH340 and CP210x adapters for braille displays: " + BrlttyFix};
}
