// The dump text is typed only when it can be filled in: with --range, or
// when it names no range at all; otherwise hex2kit listens for a dump
// started at the kit's own keys.
#include "driver/command_receive.h"

#include <string_view>
#include <vector>

#include "console/hex_text.h"
#include "driver/command_dump.h"
#include "driver/command_file_image.h"
#include "driver/command_output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

namespace {

DumpAsk AskOf(const DumpChoice& choice) {
  DumpAsk ask;
  if (!TakesRange(choice.dumpText))
    ask.typed = choice.dumpText;
  else if (choice.hasRange)
    ask.typed = DumpTextFor(choice.dumpText, choice.range);
  ask.idleMillis = choice.idleMillis;
  ask.charDelay = choice.line.pacing.charDelay;
  return ask;
}

void ReportWarnings(const DumpChoice& choice, const DumpReader& reader) {
  const std::string prefix = "warning: ";
  const DumpedMemory& memory = reader.memory;
  if (memory.outside.bytes > 0)
    ReportFailure(choice.port, prefix + std::to_string(memory.outside.bytes) + " bytes at " +
                                   RangeListText(memory.outside.runs, memory.outside.moreRuns) +
                                   " are outside --range " + RangeText(choice.range) + "; they are not kept");
  if (memory.replacedBytes > 0)
    ReportFailure(choice.port, prefix + "the dump gave " + std::to_string(memory.replacedBytes) +
                                   " addresses twice; the later bytes are kept");
  if (reader.lastLineUnended)
    ReportFailure(choice.port, prefix + "the dump's last line had no line end; its bytes are kept");
  if (reader.wrapLine > 0)
    ReportFailure(choice.port, prefix + "line " + std::to_string(reader.wrapLine) +
                                   " of the dump runs past FFFFFFFF: " + std::to_string(reader.wrappedBytes) +
                                   " bytes went on at 00000000");
}

std::string ReceivedText(const DumpChoice& choice, const DumpReader& reader, std::string_view out) {
  std::string text = "RECEIVED " + std::to_string(reader.memory.image.byteCount) + " BYTES AT " +
                     RangesText(reader.memory.image) + " FROM " + choice.port + " INTO " + std::string(out);
  if (reader.otherLines > 0)
    text += " (" + std::to_string(reader.otherLines) +
            (reader.otherLines == 1 ? " OTHER LINE" : " OTHER LINES") + " SKIPPED)";
  return text + "\n";
}

// A dump that gave less than --range asked is a failure, the addresses it
// left out named; reported.
bool ShortOfRange(const DumpChoice& choice, const MemoryImage& image) {
  if (!choice.hasRange) return false;
  const std::vector<AddressRange> missing = MissingRanges(image, choice.range);
  if (missing.empty()) return false;
  const std::uint64_t asked = std::uint64_t{choice.range.last} - choice.range.first + 1;
  ReportFailure(choice.port, "the dump did not give " + RangeListText(missing) + " (" +
                                 std::to_string(asked - image.byteCount) + " of the " +
                                 std::to_string(asked) + " bytes of --range " + RangeText(choice.range) +
                                 "); nothing written");
  return true;
}

// False when the port failed or the dump did not end well, or short of
// --range; reported. Only the addresses of --range are kept.
bool Receive(const DumpChoice& choice, DumpReader& reader) {
  const DumpAsk ask = AskOf(choice);
  DumpOutcome outcome;
  {
    const KitPortSession session;
    const PortOutcome opened = OpenSerialPort(choice.port, choice.line.line);
    if (opened.problem != PortProblem::None) {
      ReportFailure(choice.port, PortProblemText(opened, choice.line.line));
      return false;
    }
    if (choice.hasRange) reader.memory.kept = {choice.range};
    if (ask.typed.empty()) SayWaitingForDump(choice.port);
    outcome = ReadKitDump(ask, reader);
  }
  if (outcome.end != DumpEnd::Complete) {
    ReportFailure(choice.port, DumpFailureText(outcome, reader, ask, choice.line.line) + "; nothing written");
    return false;
  }
  if (reader.memory.image.byteCount == 0) {
    ReportFailure(choice.port, "the dump held no data; nothing written");
    return false;
  }
  return !ShortOfRange(choice, reader.memory.image);
}

}  // namespace

std::string ReceiveUsageProblem(const CommandOptions& options) {
  return ReadDumpChoice(options, "--receive").problem;
}

int RunReceive(const CommandOptions& options) {
  const DumpChoice choice = ReadDumpChoice(options, "--receive");
  DumpReader reader;
  if (RateRefused(choice) || !Receive(choice, reader)) return 1;
  ReportWarnings(choice, reader);
  const std::string_view out = options.files.back();
  if (!WriteHexFileOf(reader.memory.image, out)) return 1;
  // Standard output that carries the HEX text carries nothing else.
  if (out == "-")
    PrintError(ReceivedText(choice, reader, out));
  else
    PrintOut(ReceivedText(choice, reader, out));
  return 0;
}
