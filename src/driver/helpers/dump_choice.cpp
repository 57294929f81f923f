#include "driver/helpers/dump_choice.h"

#include <vector>

#include "driver/helpers/output.h"
#include "receive/dump_text.h"
#include "receive/hex_text.h"
#include "serial/port_messages.h"

namespace {

constexpr std::size_t RangesShown = 4;

}  // namespace

std::string DumpUsageProblem(const Settings& settings, std::string_view mode) {
  const bool afterSend = settings.mode == CommandMode::Send;
  if (!afterSend && settings.files.size() != 1) return std::string(mode) + " takes [PORT] and one FILE";
  if (settings.port.empty()) return std::string(mode) + " needs a PORT";
  return {};
}

std::string DumpFailureText(const DumpOutcome& outcome, const DumpReader& reader, const DumpAsk& ask,
                            const LineSettings& line) {
  switch (outcome.end) {
    case DumpEnd::NoAnswer:
      return "no dump came within " + std::to_string(ask.idleMillis) + " ms of typing '" +
             ShownLine(ask.typed) + "'";
    case DumpEnd::BadLine:
      return "line " + std::to_string(reader.failedLine) + " of the dump: " + reader.problem + ": " +
             reader.failedText;
    case DumpEnd::Interrupted:
      return "interrupted";
    case DumpEnd::LineLost:
      return PortProblemText(outcome.port, line);
    case DumpEnd::Complete:
      break;
  }
  return "failed";
}

std::string RangesText(const MemoryImage& image) {
  const std::vector<AddressRange> ranges = ImageRanges(image);
  std::string text;
  for (std::size_t index = 0; index < ranges.size() && index < RangesShown; ++index)
    text += (index == 0 ? "" : " ") + RangeText(ranges[index]);
  if (ranges.size() > RangesShown) text += " and " + std::to_string(ranges.size() - RangesShown) + " more";
  return text;
}
