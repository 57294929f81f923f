/*
 * Turns what the checks left in HexCheck into text, without changing it. SummaryFacts gathers the
 * figures and the helpers above it word them for the one-line CheckSummary. FindingsReport lists
 * the findings kept and counts the rest, while CheckNote squeezes the first finding into one
 * screen row. The stop functions add to a message the line and cause held in HexCheck.runStop.
 */
#include "check/check_report.h"

#include <cstdint>
#include <string>

#include "check/check_findings.h"
#include "check/check_state.h"

namespace {
// More ranges than this are counted on the summary line, not listed.
constexpr std::size_t RangesListed = 8;
// The note after the screen run stays inside one row of this many columns.
constexpr std::size_t NoteWidth = 79;
constexpr std::string_view Ellipsis = "...";

// Only an "s" is added for the plural, so `what` must be a word that takes one: "0 defects", "1
// defect", "2 defects".
std::string Counted(std::uint64_t count, std::string_view what) {
  std::string text = std::to_string(count) + " " + std::string(what);
  return count == 1 ? text : text + "s";
}

std::string FindingLine(std::string_view file, const CheckFinding& finding, DefectShown shown) {
  std::string text(file);
  text += ":" + std::to_string(finding.line) + ": ";
  // A defect carries no label unless it is shown as a warning.
  if (!finding.defect || shown == DefectShown::AsWarning) text += "warning: ";
  return text + finding.text + "\n";
}

std::string DefectsAndWarnings(std::uint64_t defects, std::uint64_t warnings) {
  return Counted(defects, "defect") + ", " + Counted(warnings, "warning");
}

std::string TypesText(const CheckSummaryFacts& facts) {
  std::string text;
  for (unsigned type : facts.recordTypes) text += (text.empty() ? " of types " : " ") + HexText(type, 2);
  return text;
}

std::string RangeText(std::uint32_t first, std::uint32_t last, int digits) {
  return HexText(first, digits) + "-" + HexText(last, digits);
}

// The ranges listed after the span: the lowest ones, as far as they are
// surely the lowest, at most RangesListed.
std::string ListedRanges(const CheckSummaryFacts& facts) {
  std::string text;
  std::size_t listed = 0;
  for (const auto& [first, last] : facts.sureRanges) {
    if (listed == RangesListed) break;
    text += (listed++ == 0 ? ": " : " ") + RangeText(first, last, facts.addressDigits);
  }
  // With no range sure enough to list, " and more" would have nothing to follow.
  if (listed == 0) return text;
  const RangeCount& count = facts.rangeCount;
  // With 12 ranges counted exactly and 8 listed, the text ends in "and 4 more"; without an exact
  // count only "and more" can be said.
  if (count.exact && count.count > listed)
    return text + " and " + std::to_string(count.count - listed) + " more";
  return count.exact ? text : text + " and more";
}

// The whole span first, then how many ranges make it and the first of them.
// Past the bound of the ranges kept, only what is surely known is said.
std::string RangesText(const CheckSummaryFacts& facts) {
  if (!facts.anyData) return "";
  std::string text = " at " + RangeText(facts.lowest, facts.highest, facts.addressDigits);
  const RangeCount& count = facts.rangeCount;
  // A single range is the span itself, already printed.
  if (count.exact && count.count == 1) return text;
  if (count.exact)
    text += " in " + Counted(count.count, "range");
  else if (count.count > 0)
    text += " in more than " + Counted(count.count, "range");
  else
    text += " in an unknown number of ranges";
  return text + ListedRanges(facts);
}

// Every line the conversion turns into a KIT line is counted, sound or not.
std::string RecordsText(const CheckSummaryFacts& facts) {
  // If the two counts agree, the record count says enough; otherwise the converted lines are given
  // beside it.
  if (facts.convertedLines == facts.soundConvertedLines) return Counted(facts.records, "record");
  return Counted(facts.convertedLines, "line") + " converted, " + Counted(facts.records, "record") + " sound";
}

std::string StartText(const CheckSummaryFacts& facts) {
  return facts.start.type == 0 ? "" : ", start " + StartAddressText(facts.start);
}

// A path the shell takes as it stands, or in single quotes.
std::string ShellWord(std::string_view path) {
  // An empty path does not count as plain, so it comes out as '' and remains an argument.
  const bool plain = !path.empty() && path.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789._/+-~@%:=,") == std::string_view::npos;
  // The shell would expand a leading "~", while one further into the path may stand.
  if (plain && path[0] != '-' && path[0] != '~') return std::string(path);
  std::string word = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}
}  // namespace

FindingsNotKept FindingsNotShown() {
  // Starts from the totals and takes off each finding kept. Note counts a finding before keeping
  // it, so neither number falls below zero: 5 defects with 3 kept leave 2.
  FindingsNotKept rest{HexCheck.defects, HexCheck.warnings};
  for (const CheckFinding& finding : HexCheck.findings) --(finding.defect ? rest.defects : rest.warnings);
  return rest;
}

std::string FindingsReport(std::string_view file, DefectShown shown) {
  std::string text;
  for (const CheckFinding& finding : HexCheck.findings) text += FindingLine(file, finding, shown);
  const FindingsNotKept rest = FindingsNotShown();
  if (rest.defects + rest.warnings > 0)
    text += std::string(file) + ": " + std::to_string(rest.defects + rest.warnings) + " more not shown (" +
            DefectsAndWarnings(rest.defects, rest.warnings) + ")\n";
  return text;
}

CheckSummaryFacts SummaryFacts() {
  CheckSummaryFacts facts;
  facts.records = HexCheck.records;
  facts.convertedLines = HexCheck.kitLines;
  facts.soundConvertedLines = HexCheck.soundKitLines;
  // Bit n of typesSeen stands for record type n, so the types come out in rising order: bits 0, 1
  // and 4 give 00 01 04.
  for (unsigned type = 0; type <= 5; ++type)
    if (HexCheck.typesSeen & (1U << type)) facts.recordTypes.push_back(type);
  facts.dataBytes = HexCheck.dataBytes;
  const LoadRanges& ranges = HexCheck.ranges;
  facts.anyData = ranges.any;
  if (ranges.any) {
    facts.lowest = ranges.lowest;
    facts.highest = ranges.highest;
    // The highest address sets the width for all of them, so both ends of a range match:
    // 00000100-0001FFFF.
    facts.addressDigits = ranges.highest > 0xFFFF ? 8 : 4;
    facts.rangeCount = CountLoadRanges(ranges);
    for (const auto& [first, last] : ranges.lastOfFirst) {
      // A range that reaches or touches the lowest address not kept might really be longer, so it
      // and those after it are left out. With lowestNotKept at 2000, a range ending at 1FFE is
      // listed and one ending at 1FFF is not. The 64-bit sum keeps FFFFFFFF from wrapping to 0.
      if (ranges.notKept != 0 && last + std::uint64_t{1} >= ranges.lowestNotKept) break;
      facts.sureRanges.emplace_back(first, last);
    }
  }
  facts.start = HexCheck.start;
  facts.defects = HexCheck.defects;
  facts.warnings = HexCheck.warnings;
  return facts;
}

std::string StartAddressText(const StartAddress& start) {
  // Type 3 holds two 16-bit halves: 12340010 prints as 1234:0010. Other types print as one
  // eight-digit number.
  if (start.type == 3) return HexText(start.value >> 16, 4) + ":" + HexText(start.value & 0xFFFF, 4);
  return HexText(start.value, 8);
}

std::string CheckSummary(std::string_view file) {
  const CheckSummaryFacts facts = SummaryFacts();
  std::string text(file);
  text += ": " + RecordsText(facts) + TypesText(facts) + ", " + Counted(facts.dataBytes, "data byte");
  text += RangesText(facts) + StartText(facts);
  if (facts.defects + facts.warnings > 0) text += "; " + DefectsAndWarnings(facts.defects, facts.warnings);
  return text + "\n";
}

// "2 defects, 1 warning": only the kinds there are.
std::string FindingsCounted(std::uint64_t defects, std::uint64_t warnings) {
  // Two zeros would give "0 warnings", but CheckNote returns before calling this when no finding
  // is kept.
  if (defects == 0) return Counted(warnings, "warning");
  if (warnings == 0) return Counted(defects, "defect");
  return Counted(defects, "defect") + ", " + Counted(warnings, "warning");
}

std::string CheckNote(std::string_view hostPath) {
  if (HexCheck.findings.empty()) return "";
  const CheckFinding& first = HexCheck.findings.front();
  // Held apart from the message because its length marks how far a cut may go back.
  const std::string head =
      FindingsCounted(HexCheck.defects, HexCheck.warnings) + "; line " + std::to_string(first.line) + ": ";
  std::string text = head + first.text;
  const std::string tail = " (hex2kit --check " + ShellWord(hostPath) + ")";
  // One row of an 80-column terminal: a long message is cut after a word,
  // never the count, the line number or the command (--check shows it whole).
  if (text.size() + tail.size() > NoteWidth && NoteWidth > tail.size() + head.size() + Ellipsis.size()) {
    // The condition above keeps this subtraction from wrapping; where the command leaves too
    // little room, the note stays whole and overruns the row. A tail of 30 characters leaves 79 -
    // 30 - 3 = 46 for the text.
    const std::size_t room = NoteWidth - tail.size() - Ellipsis.size();
    const std::size_t blank = text.rfind(' ', room);
    // Without a blank beyond the head, the message is cut inside a word at `room`, so that some of
    // it still shows.
    text.resize(blank != std::string::npos && blank > head.size() ? blank : room);
    text += Ellipsis;
  }
  return text + tail + "\n";
}

std::uint64_t StopLine() { return HexCheck.runStop.line; }

std::string StopMessage(std::string_view message) {
  const std::string& cause = HexCheck.runStop.cause;
  return cause.empty() ? std::string(message) : std::string(message) + " (" + cause + ")";
}

std::string StopText(std::string_view file, std::string_view message) {
  std::string text(file);
  if (StopLine() == 0) return text.append(": ").append(message);
  return text + ":" + std::to_string(StopLine()) + ": " + StopMessage(message);
}

bool ChecksNameTheStop() { return HexCheck.runStop.line != 0; }
