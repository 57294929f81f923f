// The dump text is typed only when it can be filled in: with --range, or
// when it names no range at all; otherwise hex2kit listens for a dump
// started at the kit's own keys.
#include "driver/command_receive.h"

#include <string_view>
#include <vector>

#include "console/hex_text.h"
#include "driver/helpers/dump_choice.h"
#include "driver/helpers/dump_json.h"
#include "driver/helpers/file_image.h"
#include "driver/helpers/output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

namespace {

// `typed` stays empty when the dump text wants a range and no --range was given. Receive takes an
// empty `typed` as the sign that nothing will be typed, and says that it is waiting.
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

// Called once the dump has been accepted, so these are remarks on bytes that are about to be
// written, not reasons to fail. Several of them may be printed for one dump.
void ReportWarnings(const Settings& settings, const DumpReader& reader) {
  const DumpedMemory& memory = reader.memory;
  if (memory.outside.bytes > 0)
    ReportPortWarning(settings.port, std::to_string(memory.outside.bytes) + " bytes at " +
                                         RangeListText(memory.outside.runs, memory.outside.moreRuns) +
                                         " are outside --range " + RangeText(settings.range) +
                                         "; they are not kept");
  if (memory.replacedBytes > 0)
    ReportPortWarning(settings.port, "the dump gave " + std::to_string(memory.replacedBytes) +
                                         " addresses twice; the later bytes are kept");
  if (reader.lastLineUnended)
    ReportPortWarning(settings.port, "the dump's last line had no line end; its bytes are kept");
  // Addresses are 32 bits wide. A line of 16 bytes at FFFFFFF8 puts 8 of them up to FFFFFFFF, and
  // the other 8 go on from 00000000.
  if (reader.wrapLine > 0)
    ReportPortWarning(settings.port, "line " + std::to_string(reader.wrapLine) +
                                         " of the dump runs past FFFFFFFF: " +
                                         std::to_string(reader.wrappedBytes) + " bytes went on at 00000000");
}

std::string ReceivedText(const Settings& settings, const DumpReader& reader, std::string_view out) {
  std::string text = "RECEIVED " + std::to_string(reader.memory.image.byteCount) + " BYTES AT " +
                     RangesText(reader.memory.image) + " FROM " + settings.port + " INTO " + std::string(out);
  if (reader.otherLines > 0)
    text += " (" + std::to_string(reader.otherLines) +
            (reader.otherLines == 1 ? " OTHER LINE" : " OTHER LINES") + " SKIPPED)";
  return text + "\n";
}

// {"port","file","bytes","ranges","skipped_lines"}: what the words say.
JsonObject ReceivedJson(const Settings& settings, const DumpReader& reader, std::string_view out) {
  JsonObject line = DumpJson(settings.port, out, reader.memory.image.byteCount);
  line["ranges"] = JsonRanges(ImageRanges(reader.memory.image));
  // Given even when it is 0, where the words leave the skipped lines out.
  line["skipped_lines"] = reader.otherLines;
  return line;
}

// A dump that gave less than --range asked is a failure, the addresses it
// left out named; reported.
bool ShortOfRange(const Settings& settings, const MemoryImage& image) {
  // Without --range there is no amount to hold the dump to, so whatever it gave is enough.
  if (!settings.hasRange) return false;
  const std::vector<AddressRange> missing = MissingRanges(image, settings.range);
  if (missing.empty()) return false;
  // Widened before the subtraction: 00000000-FFFFFFFF asks for 4294967296 bytes, a count that
  // would wrap to 0 in 32 bits.
  const std::uint64_t asked = std::uint64_t{settings.range.last} - settings.range.first + 1;
  // The difference is the number of missing bytes only because Receive keeps no address outside
  // --range. With 0100-01FF asked and 240 bytes kept, it says 16 of the 256 bytes.
  ReportFailureOf(Failure::Kit, settings.port,
                  "the dump did not give " + RangeListText(missing) + " (" +
                      std::to_string(asked - image.byteCount) + " of the " + std::to_string(asked) +
                      " bytes of --range " + RangeText(settings.range) + "); nothing written");
  return true;
}

// False when the port failed or the dump did not end well, or short of
// --range; reported. Only the addresses of --range are kept.
bool Receive(const Settings& settings, DumpReader& reader) {
  const DumpAsk ask = AskOf(settings);
  // Declared outside the block so that it outlives the session: the port is done with before the
  // outcome is judged and any failure is printed.
  DumpOutcome outcome;
  {
    const KitPortSession session;
    const PortOutcome opened = OpenSerialPort(settings.port, settings.line);
    if (opened.problem != PortProblem::None) {
      ReportFailureOf(Failure::Port, settings.port, PortProblemText(opened, settings.line));
      return false;
    }
    // Must be set before ReadKitDump fills the reader, since ShortOfRange counts on the image
    // holding addresses of --range alone.
    if (settings.hasRange) reader.memory.kept = {settings.range};
    // Said only once the port is open, so nobody starts a dump at the kit before hex2kit can hear
    // it.
    if (ask.typed.empty()) SayWaitingForDump(settings.port);
    outcome = ReadKitDump(ask, reader);
  }
  // How the dump ended is judged first, then whether it held data, then whether it covers --range.
  // A dump cut off is thus told by its cause and not by the addresses it lacks, and an empty one
  // as holding no data.
  if (outcome.end != DumpEnd::Complete) {
    ReportFailureOf(DumpFailureKind(outcome.end), settings.port,
                    DumpFailureText(outcome, reader, ask, settings.line) + "; nothing written");
    return false;
  }
  if (reader.memory.image.byteCount == 0) {
    ReportFailureOf(Failure::Kit, settings.port, "the dump held no data; nothing written");
    return false;
  }
  return !ShortOfRange(settings, reader.memory.image);
}

}  // namespace

std::string ReceiveUsageProblem(const Settings& settings) { return DumpUsageProblem(settings, "--receive"); }

// Receive fills the reader, and the warnings, the HEX file and the closing line are all drawn from
// it. Each failure has been reported by the time FailureStatus is returned.
int RunReceive(const Settings& settings) {
  DumpReader reader;
  if (!Receive(settings, reader)) return FailureStatus();
  ReportWarnings(settings, reader);
  // The last FILE is the one written; back() needs the list to hold at least one.
  const std::string_view out = settings.files.back();
  // Written before the closing line, so that RECEIVED is never said of a file that could not be
  // written.
  if (!WriteHexFileOf(reader.memory.image, out)) return FailureStatus();
  // Standard output that carries the HEX text carries nothing else.
  if (JsonLines())
    PrintJsonLine(ReceivedJson(settings, reader, out));
  else if (out == "-")
    PrintError(ReceivedText(settings, reader, out));
  else
    PrintOut(ReceivedText(settings, reader, out));
  return 0;
}
