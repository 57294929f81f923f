// Arbitrary bytes as a HEX file, converted with the checks off and on, then
// checked on their own as --check does. A fault is a crash, a sanitizer
// report, KIT bytes or an outcome that differ with the checks, findings that
// differ between the conversion and --check, a count of KIT lines or a line
// that stops the run that the conversion does not bear out, findings out of line order or
// past their bound, or the digits read sixteen at a time differing from
// the digits read one by one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check/check_reading.h"
#include "check/check_report.h"
#include "check/hex_check.h"
#include "check/record_digits.h"
#include "fuzz_conversion.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

struct Conversion {
  bool finished = false;
  std::string kit;
  std::uint64_t defects = 0;
  std::uint64_t warnings = 0;
};

Conversion Convert(bool checks, int echoOn) {
  SetHexChecks(checks);
  Conversion result;
  result.finished = ConvertFuzzHexFile(echoOn);
  if (result.finished) result.kit = ReadFuzzKitFile();
  result.defects = HexCheck.defects;
  result.warnings = HexCheck.warnings;
  SetHexChecks(true);
  return result;
}

// The check of --check: the whole file, on its own.
void CheckAlone() {
  OpenForReading(HexChannel, FuzzScratchFiles().hex);
  CheckWholeFile(HexChannel);
  CloseAllFiles();
}

// The ranges a script is given lie within the span, rising and apart, and
// are no more than the count says there are.
void RequireSoundSummaryFacts() {
  const CheckSummaryFacts facts = SummaryFacts();
  Require(facts.anyData || facts.sureRanges.empty());
  std::uint64_t next = facts.lowest;
  for (const auto& [first, last] : facts.sureRanges) {
    Require(first >= next && first <= last && last <= facts.highest);
    next = last + std::uint64_t{2};
  }
  Require(!facts.rangeCount.exact || facts.sureRanges.size() <= facts.rangeCount.count);
  for (const CheckFinding& finding : HexCheck.findings) Require(finding.column == 0 || finding.defect);
}

void RequireSoundFindings() {
  Require(HexCheck.findings.size() <= FindingsKept);
  Require(HexCheck.findings.size() <= HexCheck.defects + HexCheck.warnings);
  std::uint64_t line = 0;
  for (const CheckFinding& finding : HexCheck.findings) {
    Require(finding.line >= line && !finding.text.empty());
    line = finding.line;
  }
  Require(!CheckSummary("F.HEX").empty());
  RequireSoundSummaryFacts();
  Require(CheckNote("F.HEX").empty() == HexCheck.findings.empty());
  FindingsReport("F.HEX", DefectShown::AsWarning);
}

// The digits one by one, as the line says them: whole pairs summed.
void RequireSameDigits(std::string_view line) {
  if (line.size() < 11 || line[0] != ':') return;
  bool allHex = true;
  for (std::size_t at = 1; at < line.size(); ++at) allHex = allHex && HexDigitOf(line[at]) >= 0;
  Require((FirstNonHexColumn(line) == 0) == allHex);
  const RecordDigits digits = ReadRecordDigits(line);
  Require(digits.allHex == allHex);
  if (!allHex) return;
  unsigned sum = 0;
  for (std::size_t at = 1; at + 1 < line.size(); at += 2) sum += ByteAt(line, at);
  Require(digits.byteSum == static_cast<std::uint8_t>(sum));
  SoundRecord record;
  if (ReadSoundRecord(line, record))
    Require(static_cast<std::uint8_t>(sum) == 0 && line.size() == 11 + 2U * record.count &&
            record.count == ByteAt(line, 1) && record.offset == (ByteAt(line, 3) << 8 | ByteAt(line, 5)) &&
            record.type == ByteAt(line, 7));
}

void RequireSameDigitsInEveryLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    RequireSameDigits(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

// Each KIT line but the "$" of the first ends in CR LF, the last one in "$".
std::uint64_t KitLinesIn(std::string_view kit) {
  std::uint64_t lines = 0;
  for (std::size_t at = kit.find("\r\n"); at != std::string_view::npos; at = kit.find("\r\n", at + 2))
    ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the echo; the rest is the HEX file.
  const std::string_view hex(reinterpret_cast<const char*>(data + 1), size - 1);
  WriteFuzzHexFile(hex);
  const Conversion without = Convert(false, data[0] & 1);
  const Conversion with = Convert(true, data[0] & 1);
  Require(with.finished == without.finished && with.kit == without.kit);
  Require(without.defects == 0 && without.warnings == 0);
  if (with.finished) RequireSoundFindings();
  CheckAlone();
  RequireSoundFindings();
  // A conversion that ran to its end saw every line, as --check does, and
  // the checks counted its KIT lines; one that stopped did so at a line the
  // checks name.
  if (with.finished) {
    Require(HexCheck.defects == with.defects && HexCheck.warnings == with.warnings);
    Require(HexCheck.kitLines == KitLinesIn(with.kit));
  }
  Require((HexCheck.runStop.line != 0) == !with.finished);
  RequireSameDigitsInEveryLine(hex);
  return 0;
}
