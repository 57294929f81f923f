// The words for each way a port can fail.
#include "serial/port_messages.h"

#include "console/stop/errors.h"

namespace {

std::string PermissionText(const std::string& group) {
  if (group.empty()) return "permission denied";
  return "permission denied; you may need to be in the group that owns the port, " + group +
         " (sudo usermod -aG " + group + " $USER, then log in again)";
}

}  // namespace

std::string PortProblemText(const PortOutcome& port, const LineSettings& line) {
  switch (port.problem) {
    case PortProblem::NoSuchPort:
      return "no such port";
    case PortProblem::NotSerial:
      return "not a serial port";
    case PortProblem::PermissionDenied:
      return PermissionText(port.detail);
    case PortProblem::Busy:
      return "busy: another program is using the port";
    case PortProblem::UnsupportedRate:
      return "the port cannot use the rate " + std::to_string(line.baud);
    case PortProblem::UnsupportedFrame:
      return "the port cannot use " + port.detail;
    case PortProblem::Unavailable:
      return "cannot be opened: " + port.detail;
    case PortProblem::LineLost:
      return "the line was lost (" + port.detail + ")";
    case PortProblem::None:
      break;
  }
  return "failed";
}

int PortErrorNumber(PortProblem problem) {
  switch (problem) {
    case PortProblem::PermissionDenied:
      return ErrorNumber::PermissionDenied;
    case PortProblem::LineLost:
      return ErrorNumber::DeviceIOError;
    default:
      return ErrorNumber::DeviceUnavailable;
  }
}
