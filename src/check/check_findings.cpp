#include "check/check_findings.h"

#include <utility>

#include "check/hex_check.h"

namespace {
void Note(bool defect, std::string text) {
  ++(defect ? HexCheck.defects : HexCheck.warnings);
  if (HexCheck.findings.size() < FindingsKept)
    HexCheck.findings.push_back({HexCheck.lineNumber, defect, std::move(text)});
}
}  // namespace

void NoteDefect(std::string text) { Note(true, std::move(text)); }
void NoteWarning(std::string text) { Note(false, std::move(text)); }

std::string HexText(std::uint32_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (auto place = text.rbegin(); place != text.rend(); ++place, value >>= 4)
    *place = "0123456789ABCDEF"[value & 0xF];
  return text;
}
