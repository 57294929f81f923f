/*
 * Decodes a line of hex digit pairs after a mark into bytes, refusing it at the first character
 * that is no digit.
 */
#include "formats/record_text.h"

namespace {

int DigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

}  // namespace

bool ReadRecordBytes(std::string_view line, char mark, std::vector<std::uint8_t>& bytes) {
  // A mark and whole pairs make an odd length, which keeps line[at + 1] inside the line.
  if (line.empty() || line[0] != mark || line.size() % 2 == 0) return false;
  bytes.clear();
  for (std::size_t at = 1; at < line.size(); at += 2) {
    const int high = DigitValue(line[at]);
    const int low = DigitValue(line[at + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}
