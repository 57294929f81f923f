// The words for each way a send can fail.
#include "send/port_messages.h"

#include "console/stop/errors.h"

namespace {

// After an interrupted send the count already leaves out the bytes still queued in the port; after
// a lost line it is all that the port had taken.
std::string Counted(const SendResult& result) {
  return std::to_string(result.sentBytes) + " of " + std::to_string(result.totalBytes) + " bytes";
}

// An empty group means that none is known, so the advice about joining one is left out.
std::string PermissionText(const std::string& group) {
  if (group.empty()) return "permission denied";
  return "permission denied; you may need to be in the group that owns the port, " + group +
         " (sudo usermod -aG " + group + " $USER, then log in again)";
}

// What `port.detail` holds depends on the problem: a group name, the setting that was turned down,
// or the reason for a failed open or a lost line. The rate comes from `line` instead.
std::string PortProblemText(const SendResult& result, const LineSettings& line) {
  const PortOutcome& port = result.port;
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
      return "the line was lost after " + Counted(result) + " (" + port.detail + ")";
    case PortProblem::None:
      break;
  }
  // Reached for None, which has no words of its own.
  return "failed";
}

}  // namespace

std::string SendFailureText(const SendResult& result, const LineSettings& line) {
  switch (result.end) {
    case SendEnd::Interrupted:
      return "interrupted after " + Counted(result);
    case SendEnd::KitUnreadable:
      return "cannot read the KIT file: " + result.kitProblem;
    case SendEnd::PortFailed:
      return PortProblemText(result, line);
    case SendEnd::Sent:
      break;
  }
  return {};
}

// Busy, missing and unsuitable ports all share the default number; a new PortProblem gets it too
// unless it is given a case here.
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
