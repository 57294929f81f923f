// The serial port's calls that are the same on every host, over the host's
// side of it (PreparePort).
#include "serial/serial_port.h"

#include <cstdint>
#include <string>

namespace {
std::uint64_t Openings = 0;
}  // namespace

PortOutcome OpenSerialPort(const std::string& name, const LineSettings& line) {
  CloseSerialPort();
  ++Openings;
  PortOutcome outcome = PreparePort(name, line);
  if (outcome.problem != PortProblem::None) CloseSerialPort();
  return outcome;
}

std::uint64_t PortOpening() { return Openings; }
