/*
 * Turns the options into one DumpChoice for a run that reads a kit's dump, and words the ways such
 * a run can fail. ReadDumpChoice fills the port and the line before ChoiceProblem judges them, and
 * a usage error comes back in `problem`. A refused rate stays apart from that: RateRefused reports
 * it against the port.
 */
#include "driver/command_dump.h"

#include <charconv>

#include "console/hex_text.h"
#include "driver/command_output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

namespace {

constexpr int LongestIdle = 600000;

// The whole text must be a number: from_chars stops at the first character it cannot use, so
// "200ms" leaves `stop` short of `end` and is refused, as are 0 and 600001. `millis` may have been
// overwritten even then.
bool ReadIdle(std::string_view text, int& millis) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, millis);
  return error == std::errc() && stop == end && millis >= 1 && millis <= LongestIdle;
}

// Fills the rest of `choice` as it checks, and returns at the first problem, so the later fields
// keep their defaults then.
std::string ChoiceProblem(const CommandOptions& options, std::string_view mode, DumpChoice& choice) {
  const bool afterSend = options.mode == CommandMode::Send;
  if (!afterSend && (options.files.empty() || options.files.size() > 2))
    return std::string(mode) + " takes [PORT] and one FILE";
  // With two arguments the first is the PORT, and it wins over the one from PortOf.
  if (!afterSend && options.files.size() == 2) choice.port = options.files[0];
  if (choice.port.empty()) return std::string(mode) + " needs a PORT";
  if (!options.range.empty() && !ReadAddressRange(options.range, choice.range))
    return "--range needs START-END in hex, START not above END, as 8000-80FF";
  choice.hasRange = !options.range.empty();
  if (!ReadIdle(options.idle, choice.idleMillis))
    return "--idle needs a number of milliseconds, 1 to " + std::to_string(LongestIdle);
  // The dump text's escapes are read with the option (or the kit's profile).
  choice.dumpText = ValueOf(options.kit, KitKey::Dump);
  return choice.line.problem;
}

}  // namespace

DumpChoice ReadDumpChoice(const CommandOptions& options, std::string_view mode) {
  DumpChoice choice;
  choice.port = PortOf(options);
  choice.line = ReadLineChoice(LineOptionsOf(options));
  choice.problem = ChoiceProblem(options, mode, choice);
  return choice;
}

bool RateRefused(const DumpChoice& choice) {
  if (choice.line.rateProblem.empty()) return false;
  ReportFailure(choice.port, choice.line.rateProblem);
  return true;
}

std::string DumpFailureText(const DumpOutcome& outcome, const DumpReader& reader, const DumpAsk& ask,
                            const LineSettings& line) {
  switch (outcome.end) {
    case DumpEnd::NoAnswer:
      return "no dump came within " + std::to_string(ask.idleMillis) + " ms of typing '" +
             ShownLine(ask.typed) + "'";
    case DumpEnd::TooLarge:
      // The shift by 20 divides by 1048576, so whole MiB are shown, rounded down.
      return "the dump gave more than " + std::to_string(DumpBytesMost) + " bytes (" +
             std::to_string(DumpBytesMost >> 20) + " MiB), more than any kit's memory";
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

std::string RangesText(const MemoryImage& image) { return RangeListText(ImageRanges(image)); }

void SayWaitingForDump(std::string_view port) {
  ReportFailure(port, "waiting for the kit's dump; Ctrl-C stops");
}
