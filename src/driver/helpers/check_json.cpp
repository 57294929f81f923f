/*
 * Prints what a check found as JSON Lines, reading the shared check state instead of taking
 * results as arguments. It must therefore run after the check and before that state is used for
 * another file; `file` only labels the lines. Small builders make the objects, and the two print
 * functions send each off as one line.
 */
#include "driver/helpers/check_json.h"

#include "check/check_findings.h"
#include "check/check_report.h"
#include "check/check_state.h"
#include "driver/helpers/json_lines.h"

namespace {

JsonObject FindingObject(std::string_view file, const CheckFinding& finding) {
  JsonObject line;
  line["file"] = file;
  line["line"] = finding.line;
  // Column 0 stands for no column, so the field is left out.
  if (finding.column != 0) line["column"] = finding.column;
  line["severity"] = finding.defect ? "defect" : "warning";
  line["message"] = finding.text;
  return line;
}

JsonObject RangeObject(std::uint32_t first, std::uint32_t last, int digits) {
  JsonObject range;
  range["start"] = HexText(first, digits);
  range["end"] = HexText(last, digits);
  return range;
}

JsonObject RangesArray(const CheckSummaryFacts& facts) {
  JsonObject ranges = JsonObject::array();
  // All addresses of a summary share the width in addressDigits, so span and ranges line up.
  for (const auto& [first, last] : facts.sureRanges)
    ranges.push_back(RangeObject(first, last, facts.addressDigits));
  return ranges;
}

JsonObject TypesArray(const CheckSummaryFacts& facts) {
  JsonObject types = JsonObject::array();
  for (unsigned type : facts.recordTypes) types.push_back(HexText(type, 2));
  return types;
}

JsonObject SummaryObject(const CheckSummaryFacts& facts) {
  JsonObject summary;
  summary["records"] = facts.records;
  summary["converted_lines"] = facts.convertedLines;
  summary["data_bytes"] = facts.dataBytes;
  // Without data lowest and highest mean nothing, so span is null; the key itself is still there.
  summary["span"] = facts.anyData ? RangeObject(facts.lowest, facts.highest, facts.addressDigits) : nullptr;
  // The lowest ranges, as far as they are surely known; ranges_count is a
  // sure lower bound less one when it is not exact, as "more than N".
  summary["ranges"] = RangesArray(facts);
  summary["ranges_count"] = facts.rangeCount.count;
  summary["ranges_count_exact"] = facts.rangeCount.exact;
  // Type 0 means no start address was recorded, and the field is then absent, not null.
  if (facts.start.type != 0) summary["start_address"] = StartAddressText(facts.start);
  summary["record_types"] = TypesArray(facts);
  summary["defects"] = facts.defects;
  summary["warnings"] = facts.warnings;
  return summary;
}

}  // namespace

void PrintFindingsJson(std::string_view file) {
  for (const CheckFinding& finding : HexCheck.findings) PrintJsonLine(FindingObject(file, finding));
  const FindingsNotKept rest = FindingsNotShown();
  // The closing line appears only when something was left out: 3 defects and 2 warnings past the
  // kept ones give not_shown 5, and 0 with 0 gives no line.
  if (rest.defects + rest.warnings == 0) return;
  JsonObject line;
  line["file"] = file;
  line["not_shown"] = rest.defects + rest.warnings;
  line["defects"] = rest.defects;
  line["warnings"] = rest.warnings;
  PrintJsonLine(line);
}

void PrintSummaryJson(std::string_view file) {
  JsonObject line;
  line["file"] = file;
  line["summary"] = SummaryObject(SummaryFacts());
  PrintJsonLine(line);
}
