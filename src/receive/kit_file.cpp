#include "receive/kit_file.h"

#include "console/hex_text.h"

namespace {

// The replaced addresses of the line, first to last, as a warning.
std::string ReplacedText(std::uint32_t first, std::uint32_t last) {
  std::string span = HexNumberText(first, 4);
  if (last != first) span += "-" + HexNumberText(last, 4);
  return "replaces the bytes an earlier line put at " + span;
}

void TakeData(KitFileReader& reader, std::string& warning) {
  const KitLine& line = reader.line;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  bool replaced = false;
  for (std::size_t index = 0; index < line.bytes.size(); ++index) {
    // The address wraps at 16 bits: the second byte of a line at FFFF goes to 0000.
    const auto address = static_cast<std::uint16_t>(line.address + index);
    if (!PutImageByte(reader.image, address, line.bytes[index])) continue;
    // Only the outer ends are kept: if 0100 and 0103 were held but 0101 and 0102 were not, the
    // warning still names 0100 to 0103. Rewriting an equal value counts as replacing.
    if (!replaced) first = address;
    last = address;
    replaced = true;
  }
  if (replaced) warning = ReplacedText(first, last);
  ++reader.dataLines;
  reader.closed = line.closes;
}

}  // namespace

bool ReadKitFileLine(KitFileReader& reader, std::string_view text, std::string& problem,
                     std::string& warning) {
  ++reader.lineNumber;
  warning.clear();
  ReadKitLine(text, reader.line);
  const KitLine& line = reader.line;
  if (line.kind == KitLineKind::Blank) return true;
  // Blank lines have returned already, so they may follow the closing mark.
  if (reader.closed) {
    problem = "text after the closing $";
    return false;
  }
  switch (line.kind) {
    case KitLineKind::Mark:
      // A lone "$" opens the file only if nothing came before it; after an opening mark or any
      // data line it closes. `opened` is set afterwards because this test needs its earlier value.
      reader.closed = line.closes || reader.opened || reader.dataLines > 0;
      reader.opened = true;
      return true;
    case KitLineKind::Data:
      TakeData(reader, warning);
      return true;
    case KitLineKind::Bad:
      problem = line.problem;
      return false;
    default:
      problem = "not a KIT line (AAAA: BB BB ...): " + ShownLine(text, 40);
      return false;
  }
}

std::string KitFileEndWarning(const KitFileReader& reader) {
  if (reader.closed) return {};
  return "no closing $: the file may have been cut short";
}
