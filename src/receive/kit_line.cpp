// The bytes of a KIT line: pairs of hex digits one blank apart. A wider
// gap ends them, unless more pairs follow it (a kit that groups its bytes
// by eight) and the rest of the line is not the ASCII column of the bytes
// before it.
#include "receive/kit_line.h"

#include <cctype>
#include <utility>

#include "console/hex_text.h"

namespace {

bool IsBlank(char character) { return character == ' ' || character == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsPairAt(std::string_view text, std::size_t position) {
  std::uint8_t byte = 0;
  return ReadHexByte(text, position, byte);
}

bool StartsWithAddress(std::string_view text) {
  if (text.size() < 5 || text[4] != ':') return false;
  for (std::size_t index = 0; index < 4; ++index)
    if (HexValue(text[index]) < 0) return false;
  return true;
}

// Pairs one blank apart up to a wider gap or the end, a closing "$"
// allowed after the last.
bool IsPairRun(std::string_view text) {
  for (std::size_t position = 0;; position += 3) {
    if (!IsPairAt(text, position)) return false;
    const std::size_t after = position + 2;
    if (after == text.size() || text[after] == '$' || text.substr(after) == " $") return true;
    if (text[after] != ' ' || IsBlank(text[after + 1])) return IsBlank(text[after]);
  }
}

// The ASCII column of `bytes`: each printable byte as itself, any other as
// a mark that is no letter or digit.
bool IsAsciiColumnOf(std::string_view text, const std::vector<std::uint8_t>& bytes) {
  if (text.size() != bytes.size()) return false;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const auto shown = static_cast<unsigned char>(text[index]);
    const bool printable = bytes[index] >= 0x20 && bytes[index] < 0x7F;
    if (printable ? shown != bytes[index] : std::isalnum(shown) != 0) return false;
  }
  return true;
}

std::string_view TokenAt(std::string_view text, std::size_t position) {
  std::size_t end = position;
  while (end < text.size() && !IsBlank(text[end]) && text[end] != '$') ++end;
  return text.substr(position, end - position);
}

void Refuse(KitLine& line, std::string problem) {
  line.kind = KitLineKind::Bad;
  line.problem = std::move(problem);
}

// `text` is what follows the address and its ":", trimmed at both ends.
void ReadBytes(std::string_view text, KitLine& line) {
  std::size_t position = 0;
  while (position < text.size() && IsBlank(text[position])) ++position;
  if (position == text.size() || text[position] == '$') return Refuse(line, "no bytes after the address");
  for (;;) {
    if (!IsPairAt(text, position) ||
        (position + 2 < text.size() && !IsBlank(text[position + 2]) && text[position + 2] != '$'))
      return Refuse(line, "'" + ShownLine(TokenAt(text, position), 20) + "' is not a byte");
    std::uint8_t byte = 0;
    ReadHexByte(text, position, byte);
    line.bytes.push_back(byte);
    position += 2;
    if (position == text.size()) return;
    if (text[position] == '$') {
      line.closes = true;
      return;
    }
    if (text[position] == ' ' && !IsBlank(text[position + 1])) {
      if (text.substr(position + 1) == "$") {
        line.closes = true;
        return;
      }
      ++position;
      continue;
    }
    std::size_t next = position;
    while (IsBlank(text[next])) ++next;
    const std::string_view rest = text.substr(next);
    if (!IsPairRun(rest) || IsAsciiColumnOf(rest, line.bytes)) return;  // the ASCII column
    position = next;
  }
}

}  // namespace

void ReadKitLine(std::string_view text, KitLine& line) {
  line.kind = KitLineKind::Other;
  line.address = 0;
  line.bytes.clear();
  line.closes = false;
  line.problem.clear();
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) {
    line.kind = KitLineKind::Blank;
  } else if (trimmed == "$" || trimmed == "$$") {
    line.kind = KitLineKind::Mark;
    line.closes = trimmed.size() == 2;
  } else if (StartsWithAddress(trimmed)) {
    line.kind = KitLineKind::Data;
    for (std::size_t index = 0; index < 4; ++index)
      line.address = static_cast<std::uint16_t>(line.address * 16 + HexValue(trimmed[index]));
    ReadBytes(trimmed.substr(5), line);
  }
}
