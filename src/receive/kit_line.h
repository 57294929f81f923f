// One line of KIT text, from a KIT file or from a kit that dumps its memory
// in that form: "AAAA: BB BB ... BB", the bytes one blank apart, the first
// line "$", the closing "$" right after the last byte. A kit may add an
// ASCII column two blanks or more after the bytes; it is passed over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class KitLineKind : std::uint8_t {
  Other,  // not KIT text at all: a prompt, an echoed command, a message
  Blank,
  Mark,  // "$" alone, or "$$" (an empty KIT file: opened and closed)
  Data,
  Bad,  // an address and ":" followed by what is not bytes
};

struct KitLine {
  KitLineKind kind = KitLineKind::Other;
  std::uint16_t address = 0;
  std::vector<std::uint8_t> bytes;
  bool closes = false;  // the closing "$" ends the line
  std::string problem;  // for Bad
};

// Reads `text` (without its line end) into `line`.
void ReadKitLine(std::string_view text, KitLine& line);
