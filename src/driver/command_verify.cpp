// The ranges of FILE, each dumped with the dump text filled in (ranges
// closer than a few rows joined, so a scattered file takes few dumps), or
// one dump when the text names no range or there is none to type.
#include "driver/command_verify.h"

#include <vector>

#include "console/hex_text.h"
#include "driver/command_dump.h"
#include "driver/command_file_image.h"
#include "driver/command_output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

namespace {

constexpr std::uint32_t JoinedGap = 256;
constexpr std::size_t DifferencesShown = 20;

std::vector<AddressRange> DumpRanges(const MemoryImage& image) {
  std::vector<AddressRange> ranges;
  for (const AddressRange& range : ImageRanges(image)) {
    if (!ranges.empty() && range.first - ranges.back().last <= JoinedGap)
      ranges.back().last = range.last;
    else
      ranges.push_back(range);
  }
  return ranges;
}

std::vector<DumpAsk> AsksOf(const DumpChoice& choice, const MemoryImage& image) {
  DumpAsk ask;
  ask.idleMillis = choice.idleMillis;
  ask.charDelay = choice.line.pacing.charDelay;
  if (!TakesRange(choice.dumpText)) {
    ask.typed = choice.dumpText;
    return {ask};
  }
  std::vector<DumpAsk> asks;
  for (const AddressRange& range : DumpRanges(image)) {
    ask.typed = DumpTextFor(choice.dumpText, range);
    asks.push_back(ask);
  }
  return asks;
}

// Each dump into one memory, which keeps only the addresses of FILE;
// false when one failed (reported).
bool DumpKit(const DumpChoice& choice, const std::vector<DumpAsk>& asks, DumpedMemory& kit) {
  const KitPortSession session;
  const PortOutcome opened = OpenSerialPort(choice.port, choice.line.line);
  if (opened.problem != PortProblem::None) {
    ReportFailure(choice.port, PortProblemText(opened, choice.line.line));
    return false;
  }
  for (const DumpAsk& ask : asks) {
    DumpReader reader;
    reader.memory = std::move(kit);
    if (ask.typed.empty()) SayWaitingForDump(choice.port);
    const DumpOutcome outcome = ReadKitDump(ask, reader);
    kit = std::move(reader.memory);
    if (outcome.end != DumpEnd::Complete) {
      ReportFailure(choice.port, DumpFailureText(outcome, reader, ask, choice.line.line));
      return false;
    }
  }
  return true;
}

// A dump that gave one address two different bytes says nothing sure of
// that address: each is named on standard output (the first few), and the
// verify fails.
bool DumpContradicts(const DumpChoice& choice, const DumpedMemory& kit) {
  if (kit.conflictCount == 0) return false;
  std::string shown;
  for (const ByteConflict& conflict : kit.conflicts)
    shown += HexNumberText(conflict.address, 4) + ": the kit's dump gave " +
             HexNumberText(conflict.earlier, 2) + ", then " + HexNumberText(conflict.later, 2) + "\n";
  PrintOut(shown);
  std::string count = "the dump gave " + std::to_string(kit.conflictCount) +
                      (kit.conflictCount == 1 ? " address" : " addresses") + " two different bytes";
  if (kit.conflictCount > ConflictsKept) count += " (the first " + std::to_string(ConflictsKept) + " shown)";
  ReportFailure(choice.port, count + "; not verified");
  return true;
}

std::string DifferenceText(std::uint32_t address, const MemoryImage& kit, std::uint8_t expected,
                           std::string_view file) {
  std::string text = HexNumberText(address, 4) + ": ";
  std::uint8_t held = 0;
  if (ImageByteAt(kit, address, held))
    text += "the kit holds " + HexNumberText(held, 2);
  else
    text += "the kit's dump did not hold it";
  return text + ", " + std::string(file) + " has " + HexNumberText(expected, 2) + "\n";
}

// The first differences on standard output, then their count.
int Compare(const DumpChoice& choice, const MemoryImage& expected, const MemoryImage& kit,
            std::string_view file) {
  std::uint64_t differences = 0;
  std::string shown;
  for (const auto& [number, page] : expected.pages)
    for (std::uint32_t offset = 0; offset < ImagePageSize; ++offset) {
      std::uint8_t held = 0;
      const std::uint32_t address = number * ImagePageSize + offset;
      if (!page.present.test(offset) || (ImageByteAt(kit, address, held) && held == page.bytes[offset]))
        continue;
      if (++differences <= DifferencesShown) shown += DifferenceText(address, kit, page.bytes[offset], file);
    }
  if (differences == 0) {
    PrintOut("VERIFIED " + std::to_string(expected.byteCount) + " BYTES ON " + choice.port + "\n");
    return 0;
  }
  PrintOut(shown);
  std::string count = std::to_string(differences) + " of " + std::to_string(expected.byteCount) +
                      (differences == 1 ? " bytes differs" : " bytes differ");
  if (differences > DifferencesShown) count += " (the first " + std::to_string(DifferencesShown) + " shown)";
  ReportFailure(choice.port, count);
  return 1;
}

int Verify(const CommandOptions& options, std::string_view file) {
  const DumpChoice choice = ReadDumpChoice(options, "--verify");
  if (RateRefused(choice)) return 1;
  MemoryImage expected;
  if (!ReadFileImage(file, expected)) return 1;
  if (expected.byteCount == 0) {
    ReportFailure(file, "holds no data to verify");
    return 1;
  }
  DumpedMemory kit;
  kit.kept = ImageRanges(expected);
  if (!DumpKit(choice, AsksOf(choice, expected), kit) || DumpContradicts(choice, kit)) return 1;
  return Compare(choice, expected, kit.image, file);
}

}  // namespace

std::string VerifyUsageProblem(const CommandOptions& options) {
  if (!options.files.empty() && options.files.back() == "-")
    return "--verify needs a FILE, not standard input";
  return ReadDumpChoice(options, "--verify").problem;
}

int RunVerify(const CommandOptions& options) { return Verify(options, options.files.back()); }

int VerifyFileOnKit(const CommandOptions& options, std::string_view file) { return Verify(options, file); }
