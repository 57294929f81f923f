// The words for each way a send can fail.
#include "send/send_messages.h"

#include "serial/port_messages.h"

namespace {

// How far the send came, for example "120 of 181 bytes".
std::string Counted(const SendResult& result) {
  return std::to_string(result.sentBytes) + " of " + std::to_string(result.totalBytes) + " bytes";
}

}  // namespace

std::string SendFailureText(const SendResult& result, const LineSettings& line) {
  switch (result.end) {
    case SendEnd::Interrupted:
      return "interrupted after " + Counted(result);
    case SendEnd::KitUnreadable:
      return "cannot read the KIT file: " + result.kitProblem;
    case SendEnd::PortFailed:
      // A lost line is worded here because the counts are in the result, which PortProblemText
      // does not get: "the line was lost after 120 of 181 bytes (the port hung up)".
      if (result.port.problem == PortProblem::LineLost)
        return "the line was lost after " + Counted(result) + " (" + result.port.detail + ")";
      return PortProblemText(result.port, line);
    case SendEnd::Refused:
      return result.refusal;
    // A send that succeeded has no failure to word, so the text is empty.
    case SendEnd::Sent:
      break;
  }
  return {};
}

std::string SentText(std::uint64_t bytes, std::string_view port) {
  return "SENT " + std::to_string(bytes) + " BYTES TO " + std::string(port);
}
