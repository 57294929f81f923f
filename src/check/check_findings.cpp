/*
 * Counts findings and keeps their text in the shared HexCheck state, under the line number
 * HexCheck holds at that moment. Totals go on rising after the list is full, so they may exceed
 * the findings kept. Address findings that run on from line to line are merged into one.
 */
#include "check/check_findings.h"

#include <utility>

namespace {
// Returns where the finding is kept, if it is.
std::size_t Note(bool defect, std::string text, std::size_t column = 0) {
  ++(defect ? HexCheck.defects : HexCheck.warnings);
  // Done ahead of the bound below, so a line's first defect is remembered even when the list is
  // full. The text is copied here because it is moved later.
  if (defect && HexCheck.lineDefectLine != HexCheck.lineNumber) {
    HexCheck.lineDefectLine = HexCheck.lineNumber;
    HexCheck.lineDefect = text;
  }
  if (HexCheck.findings.size() >= FindingsKept) return NoFinding;
  HexCheck.findings.push_back({HexCheck.lineNumber, defect, std::move(text), column});
  return HexCheck.findings.size() - 1;
}
}  // namespace

void NoteDefect(std::string text) { Note(true, std::move(text)); }
void NoteDefectAt(std::size_t column, std::string text) { Note(true, std::move(text), column); }
void NoteWarning(std::string text) { Note(false, std::move(text)); }
std::size_t NoteKeptWarning(std::string text) { return Note(false, std::move(text)); }

void NoteAddressFinding(AddressFinding& finding, bool defect, std::uint32_t first, std::uint32_t last,
                        std::uint64_t earlierLine, std::string (*text)(const AddressFinding&)) {
  const bool continues =
      finding.open && HexCheck.lineNumber == finding.lastLine + 1 && first == finding.last + std::uint64_t{1};
  finding.lastLine = HexCheck.lineNumber;
  if (continues) {
    finding.last = last;
    if (finding.kept != NoFinding) HexCheck.findings[finding.kept].text = text(finding);
    return;
  }
  finding = {NoFinding, true, first, last, earlierLine, HexCheck.lineNumber};
  finding.kept = Note(defect, text(finding));
}

std::string HexText(std::uint32_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the last digit backwards; digits that do not fit are dropped from the top.
  for (auto place = text.rbegin(); place != text.rend(); ++place, value >>= 4)
    *place = "0123456789ABCDEF"[value & 0xF];
  return text;
}

std::string AddressText(std::uint32_t value) { return HexText(value, value > 0xFFFF ? 8 : 4); }
