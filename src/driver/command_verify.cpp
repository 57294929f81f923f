// The ranges of FILE, each dumped with the dump text filled in (ranges
// closer than a few rows joined, so a scattered file takes few dumps), or
// one dump when the text names no range or there is none to type.
#include "driver/command_verify.h"

#include <vector>

#include "console/hex_text.h"
#include "driver/helpers/dump_choice.h"
#include "driver/helpers/dump_json.h"
#include "driver/helpers/file_image.h"
#include "driver/helpers/output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

namespace {

// The widest step from the last address of one range to the first of the next that still joins
// them. From 01FF to 02FF is 256, so one dump covers both; from 01FF to 0300 is 257, so they stay
// apart.
constexpr std::uint32_t JoinedGap = 256;
constexpr std::size_t DifferencesShown = 20;

std::vector<AddressRange> DumpRanges(const MemoryImage& image) {
  std::vector<AddressRange> ranges;
  for (const AddressRange& range : ImageRanges(image)) {
    // The subtraction is unsigned and counts on the ranges coming in ascending order. A joined
    // range also covers addresses FILE does not have; the kit's bytes there do no harm, as Compare
    // looks only at addresses FILE holds.
    if (!ranges.empty() && range.first - ranges.back().last <= JoinedGap)
      ranges.back().last = range.last;
    else
      ranges.push_back(range);
  }
  return ranges;
}

std::vector<DumpAsk> AsksOf(const Settings& settings, const MemoryImage& image) {
  DumpAsk ask;
  ask.idleMillis = settings.idleMillis;
  ask.charDelay = settings.pacing.charDelay;
  if (!TakesRange(settings.dumpText)) {
    ask.typed = settings.dumpText;
    return {ask};
  }
  std::vector<DumpAsk> asks;
  for (const AddressRange& range : DumpRanges(image)) {
    ask.typed = DumpTextFor(settings.dumpText, range);
    asks.push_back(ask);
  }
  return asks;
}

// Each dump into one memory, which keeps only the addresses of FILE;
// false when one failed (reported).
bool DumpKit(const Settings& settings, const std::vector<DumpAsk>& asks, DumpedMemory& kit) {
  const KitPortSession session;
  const PortOutcome opened = OpenSerialPort(settings.port, settings.line);
  if (opened.problem != PortProblem::None) {
    ReportFailureOf(Failure::Port, settings.port, PortProblemText(opened, settings.line));
    return false;
  }
  for (const DumpAsk& ask : asks) {
    DumpReader reader;
    reader.memory = std::move(kit);
    if (ask.typed.empty()) SayWaitingForDump(settings.port);
    const DumpOutcome outcome = ReadKitDump(ask, reader);
    kit = std::move(reader.memory);
    if (outcome.end != DumpEnd::Complete) {
      ReportFailureOf(DumpFailureKind(outcome.end), settings.port,
                      DumpFailureText(outcome, reader, ask, settings.line));
      return false;
    }
  }
  return true;
}

// With --json the result is one object, {"port","file","bytes","verified"}
// and what was found, before the error object of a verify that failed.
JsonObject VerifyJson(const Settings& settings, std::string_view file, const MemoryImage& expected,
                      bool verified) {
  JsonObject line = DumpJson(settings.port, file, expected.byteCount);
  line["verified"] = verified;
  return line;
}

JsonObject ConflictsJson(const DumpedMemory& kit) {
  JsonObject list = JsonObject::array();
  for (const ByteConflict& conflict : kit.conflicts)
    list.push_back({{"address", JsonAddress(conflict.address)},
                    {"first", HexNumberText(conflict.earlier, 2)},
                    {"then", HexNumberText(conflict.later, 2)}});
  return list;
}

// A dump that gave one address two different bytes says nothing sure of
// that address: each is named on standard output (the first few), and the
// verify fails.
bool DumpContradicts(const Settings& settings, std::string_view file, const MemoryImage& expected,
                     const DumpedMemory& kit) {
  if (kit.conflictCount == 0) return false;
  if (JsonLines()) {
    JsonObject line = VerifyJson(settings, file, expected, false);
    line["conflicts"] = ConflictsJson(kit);
    line["conflicts_count"] = kit.conflictCount;
    PrintJsonLine(line);
  } else {
    std::string shown;
    for (const ByteConflict& conflict : kit.conflicts)
      shown += HexNumberText(conflict.address, 4) + ": the kit's dump gave " +
               HexNumberText(conflict.earlier, 2) + ", then " + HexNumberText(conflict.later, 2) + "\n";
    PrintOut(shown);
  }
  std::string count = "the dump gave " + std::to_string(kit.conflictCount) +
                      (kit.conflictCount == 1 ? " address" : " addresses") + " two different bytes";
  if (kit.conflictCount > ConflictsKept) count += " (the first " + std::to_string(ConflictsKept) + " shown)";
  ReportFailureOf(Failure::Kit, settings.port, count + "; not verified");
  return true;
}

// An address of FILE the kit does not hold as FILE does; `found` false
// when the kit's dump did not hold it at all.
struct Difference {
  std::uint32_t address = 0;
  std::uint8_t expected = 0;
  std::uint8_t held = 0;
  bool found = false;
};

struct Differences {
  std::vector<Difference> shown;  // the first DifferencesShown
  std::uint64_t count = 0;
};

Differences DifferencesOf(const MemoryImage& expected, const MemoryImage& kit) {
  Differences differences;
  for (const auto& [number, page] : expected.pages)
    for (std::uint32_t offset = 0; offset < ImagePageSize; ++offset) {
      if (!page.present.test(offset)) continue;
      Difference difference{number * ImagePageSize + offset, page.bytes[offset]};
      difference.found = ImageByteAt(kit, difference.address, difference.held);
      if (difference.found && difference.held == difference.expected) continue;
      if (++differences.count <= DifferencesShown) differences.shown.push_back(difference);
    }
  return differences;
}

std::string DifferenceText(const Difference& difference, std::string_view file) {
  std::string text = HexNumberText(difference.address, 4) + ": ";
  if (difference.found)
    text += "the kit holds " + HexNumberText(difference.held, 2);
  else
    text += "the kit's dump did not hold it";
  return text + ", " + std::string(file) + " has " + HexNumberText(difference.expected, 2) + "\n";
}

// The addresses of FILE that the kit's dump did not hold.
std::vector<AddressRange> MissingFromDump(const MemoryImage& expected, const MemoryImage& kit) {
  std::vector<AddressRange> missing;
  for (const AddressRange& range : ImageRanges(expected))
    for (const AddressRange& gap : MissingRanges(kit, range)) missing.push_back(gap);
  return missing;
}

// {"address","expected","found"}: found null where the dump held nothing.
JsonObject DifferencesJson(const Differences& differences) {
  JsonObject list = JsonObject::array();
  for (const Difference& difference : differences.shown) {
    JsonObject item;
    item["address"] = JsonAddress(difference.address);
    item["expected"] = HexNumberText(difference.expected, 2);
    item["found"] = difference.found ? JsonObject(HexNumberText(difference.held, 2)) : JsonObject();
    list.push_back(item);
  }
  return list;
}

void PrintComparison(const Settings& settings, std::string_view file, const MemoryImage& expected,
                     const MemoryImage& kit, const Differences& differences) {
  if (JsonLines()) {
    JsonObject line = VerifyJson(settings, file, expected, differences.count == 0);
    line["differences"] = DifferencesJson(differences);
    line["differences_count"] = differences.count;
    line["missing"] = JsonRanges(MissingFromDump(expected, kit));
    PrintJsonLine(line);
  } else if (differences.count == 0) {
    PrintOut("VERIFIED " + std::to_string(expected.byteCount) + " BYTES ON " + settings.port + "\n");
  } else {
    std::string shown;
    for (const Difference& difference : differences.shown) shown += DifferenceText(difference, file);
    PrintOut(shown);
  }
}

// The first differences on standard output, then their count.
int Compare(const Settings& settings, const MemoryImage& expected, const MemoryImage& kit,
            std::string_view file) {
  const Differences differences = DifferencesOf(expected, kit);
  PrintComparison(settings, file, expected, kit, differences);
  if (differences.count == 0) return 0;
  std::string count = std::to_string(differences.count) + " of " + std::to_string(expected.byteCount) +
                      (differences.count == 1 ? " bytes differs" : " bytes differ");
  if (differences.count > DifferencesShown)
    count += " (the first " + std::to_string(DifferencesShown) + " shown)";
  ReportFailureOf(Failure::Kit, settings.port, count);
  return FailureStatus();
}

int Verify(const Settings& settings, std::string_view file) {
  MemoryImage expected;
  if (!ReadFileImage(file, expected)) return FailureStatus();
  if (expected.byteCount == 0) {
    ReportFailure(file, "holds no data to verify");
    return FailureStatus();
  }
  DumpedMemory kit;
  kit.kept = ImageRanges(expected);
  if (!DumpKit(settings, AsksOf(settings, expected), kit) || DumpContradicts(settings, file, expected, kit))
    return FailureStatus();
  return Compare(settings, expected, kit.image, file);
}

}  // namespace

std::string VerifyUsageProblem(const Settings& settings) {
  if (!settings.files.empty() && settings.files.back() == "-")
    return "--verify needs a FILE, not standard input";
  return DumpUsageProblem(settings, "--verify");
}

int RunVerify(const Settings& settings) { return Verify(settings, settings.files.back()); }

int VerifyFileOnKit(const Settings& settings, std::string_view file) { return Verify(settings, file); }
