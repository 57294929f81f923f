// The dump text is typed only when it can be filled in: with --range, or
// when it names no range at all; otherwise hex2kit listens for a dump
// started at the kit's own keys.
#include "driver/command_receive.h"

#include <string_view>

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

// The bytes of the dump outside --range: kept, and counted.
MemoryImage OutsideRange(const MemoryImage& image, const AddressRange& range) {
  MemoryImage outside;
  for (const auto& [number, page] : image.pages)
    for (std::uint32_t offset = 0; offset < ImagePageSize; ++offset) {
      const std::uint32_t address = number * ImagePageSize + offset;
      if (page.present.test(offset) && (address < range.first || address > range.last))
        PutImageByte(outside, address, page.bytes[offset]);
    }
  return outside;
}

void ReportWarnings(const DumpChoice& choice, const DumpReader& reader) {
  const std::string prefix = "warning: ";
  if (choice.hasRange) {
    const MemoryImage outside = OutsideRange(reader.image, choice.range);
    if (outside.byteCount > 0)
      ReportFailure(choice.port, prefix + std::to_string(outside.byteCount) + " bytes at " +
                                     RangesText(outside) + " are outside --range " + RangeText(choice.range) +
                                     "; they are kept");
  }
  if (reader.replacedBytes > 0)
    ReportFailure(choice.port, prefix + "the dump gave " + std::to_string(reader.replacedBytes) +
                                   " addresses twice; the later bytes are kept");
  if (reader.lastLineUnended)
    ReportFailure(choice.port, prefix + "the dump's last line had no line end; its bytes are kept");
}

std::string ReceivedText(const DumpChoice& choice, const DumpReader& reader, std::string_view out) {
  std::string text = "RECEIVED " + std::to_string(reader.image.byteCount) + " BYTES AT " +
                     RangesText(reader.image) + " FROM " + choice.port + " INTO " + std::string(out);
  if (reader.otherLines > 0)
    text += " (" + std::to_string(reader.otherLines) +
            (reader.otherLines == 1 ? " OTHER LINE" : " OTHER LINES") + " SKIPPED)";
  return text + "\n";
}

// False when the port failed or the dump did not end well; reported.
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
    outcome = ReadKitDump(ask, reader);
  }
  if (outcome.end != DumpEnd::Complete) {
    ReportFailure(choice.port, DumpFailureText(outcome, reader, ask, choice.line.line) + "; nothing written");
    return false;
  }
  if (reader.image.byteCount == 0) {
    ReportFailure(choice.port, "the dump held no data; nothing written");
    return false;
  }
  return true;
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
  if (!WriteHexFileOf(reader.image, out)) return 1;
  // Standard output that carries the HEX text carries nothing else.
  if (out == "-")
    PrintError(ReceivedText(choice, reader, out));
  else
    PrintOut(ReceivedText(choice, reader, out));
  return 0;
}
