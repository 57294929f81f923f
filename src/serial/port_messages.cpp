// The words for each way a port can fail.
#include "serial/port_messages.h"

#include "console/stop/errors.h"

namespace {

// The fix the host knows for it, after the problem's own words.
std::string WithFix(std::string words, const std::string& fix, const char* separator) {
  // With no fix known the separator is left out too, so the text does not end in a stray "; " or
  // ": ".
  return fix.empty() ? words : words + separator + fix;
}

}  // namespace

std::string PortProblemText(const PortOutcome& port, const LineSettings& line) {
  switch (port.problem) {
    case PortProblem::NoSuchPort:
      return WithFix("no such port", port.detail, "; ");
    case PortProblem::NotSerial:
      return "not a serial port";
    case PortProblem::PermissionDenied:
      return WithFix("permission denied", port.detail, ": ");
    case PortProblem::Busy:
      return WithFix("busy: another program is using the port", port.detail, ": ");
    case PortProblem::UnsupportedRate:
      // The rate comes from the line asked for, since the POSIX port gives no detail with this
      // problem.
      return "the port cannot use the rate " + std::to_string(line.baud);
    case PortProblem::UnsupportedFrame:
      // The detail must read on from these words, as "RTS/CTS flow control" or "the frame 7E2"
      // does.
      return "the port cannot use " + port.detail;
    case PortProblem::Unavailable:
      return "cannot be opened: " + port.detail;
    case PortProblem::LineLost:
      return "the line was lost (" + port.detail + ")";
    case PortProblem::None:
      break;
  }
  // Reached for None, which has no words of its own.
  return "failed";
}

// Permission and a lost line have their own numbers. The default takes the rest, so a busy port, a
// missing one and a refused rate share DeviceUnavailable, and only the text tells them apart. A
// problem added to PortProblem lands there too.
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
