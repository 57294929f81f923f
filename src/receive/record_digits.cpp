#include "receive/record_digits.h"

#include "console/hex_text.h"

std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ReadRecordDigits(std::string_view digits, std::vector<std::uint8_t>& bytes, std::string& problem) {
  if (digits.size() % 2 != 0) {
    problem = "an odd number of digits";
    return false;
  }
  for (std::size_t position = 0; position < digits.size(); position += 2) {
    std::uint8_t byte = 0;
    if (!ReadHexByte(digits, position, byte)) {
      problem = "'" + ShownLine(digits.substr(position, 2), 2) + "' is not a hex byte";
      return false;
    }
    bytes.push_back(byte);
  }
  return true;
}
