// The dump text is typed only when it can be filled in: with --range, or
// when it names no range at all; otherwise hex2kit listens for a dump
// started at the kit's own keys.
#include "driver/command_receive.h"

#include <string_view>

#include "driver/helpers/dump_choice.h"
#include "driver/helpers/file_image.h"
#include "driver/helpers/output.h"
#include "receive/dump_text.h"
#include "receive/hex_text.h"
#include "serial/port_messages.h"

namespace {

DumpAsk AskOf(const Settings& settings) {
  DumpAsk ask;
  if (!TakesRange(settings.dumpText))
    ask.typed = settings.dumpText;
  else if (settings.hasRange)
    ask.typed = DumpTextFor(settings.dumpText, settings.range);
  ask.idleMillis = settings.idleMillis;
  ask.charDelay = settings.pacing.charDelay;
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

void ReportWarnings(const Settings& settings, const DumpReader& reader) {
  const std::string prefix = "warning: ";
  if (settings.hasRange) {
    const MemoryImage outside = OutsideRange(reader.image, settings.range);
    if (outside.byteCount > 0)
      ReportFailure(settings.port, prefix + std::to_string(outside.byteCount) + " bytes at " +
                                       RangesText(outside) + " are outside --range " +
                                       RangeText(settings.range) + "; they are kept");
  }
  if (reader.replacedBytes > 0)
    ReportFailure(settings.port, prefix + "the dump gave " + std::to_string(reader.replacedBytes) +
                                     " addresses twice; the later bytes are kept");
  if (reader.lastLineUnended)
    ReportFailure(settings.port, prefix + "the dump's last line had no line end; its bytes are kept");
}

std::string ReceivedText(const Settings& settings, const DumpReader& reader, std::string_view out) {
  std::string text = "RECEIVED " + std::to_string(reader.image.byteCount) + " BYTES AT " +
                     RangesText(reader.image) + " FROM " + settings.port + " INTO " + std::string(out);
  if (reader.otherLines > 0)
    text += " (" + std::to_string(reader.otherLines) +
            (reader.otherLines == 1 ? " OTHER LINE" : " OTHER LINES") + " SKIPPED)";
  return text + "\n";
}

// False when the port failed or the dump did not end well; reported.
bool Receive(const Settings& settings, DumpReader& reader) {
  const DumpAsk ask = AskOf(settings);
  DumpOutcome outcome;
  {
    const KitPortSession session;
    const PortOutcome opened = OpenSerialPort(settings.port, settings.line);
    if (opened.problem != PortProblem::None) {
      ReportFailure(settings.port, PortProblemText(opened, settings.line));
      return false;
    }
    outcome = ReadKitDump(ask, reader);
  }
  if (outcome.end != DumpEnd::Complete) {
    ReportFailure(settings.port, DumpFailureText(outcome, reader, ask, settings.line) + "; nothing written");
    return false;
  }
  if (reader.image.byteCount == 0) {
    ReportFailure(settings.port, "the dump held no data; nothing written");
    return false;
  }
  return true;
}

}  // namespace

std::string ReceiveUsageProblem(const Settings& settings) { return DumpUsageProblem(settings, "--receive"); }

int RunReceive(const Settings& settings) {
  DumpReader reader;
  if (!Receive(settings, reader)) return 1;
  ReportWarnings(settings, reader);
  const std::string_view out = settings.files.back();
  if (!WriteHexFileOf(reader.image, out)) return 1;
  // Standard output that carries the HEX text carries nothing else.
  if (out == "-")
    PrintError(ReceivedText(settings, reader, out));
  else
    PrintOut(ReceivedText(settings, reader, out));
  return 0;
}
