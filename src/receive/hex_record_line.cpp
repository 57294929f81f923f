/*
 * Recognises an Intel HEX line by its colon and decodes it into a record. The digits become bytes
 * first, then the length, the checksum and the type are checked in that order, so the first thing
 * wrong gives the message. The record is filled only after all of them pass, so a failed line
 * leaves it as it was.
 */
#include "receive/hex_record_line.h"

#include "console/hex_text.h"
#include "receive/record_digits.h"

namespace {

// The data each type holds: none for the end record, an address of two
// bytes, a start address of four.
bool CheckType(std::uint8_t type, std::uint8_t count, std::string& problem) {
  // Indexed by type; the entry for type 0 is not used, as data records may have any length.
  constexpr std::uint8_t Sizes[] = {0, 0, 2, 4, 2, 4};
  if (type > 5) {
    problem = "record type " + HexNumberText(type, 2) + " is not one of 00 to 05";
    return false;
  }
  if (type != 0 && count != Sizes[type]) {
    problem = "a record of type " + HexNumberText(type, 2) + " holds " + std::to_string(Sizes[type]) +
              " bytes, not " + std::to_string(count);
    return false;
  }
  return true;
}

bool CheckRecord(const std::vector<std::uint8_t>& bytes, std::string& problem) {
  if (bytes.size() < 5) {
    problem = "too short for a record";
    return false;
  }
  // Five bytes surround the data: the count, two of address, the type and the checksum.
  if (bytes.size() != bytes[0] + std::size_t{5}) {
    problem = "the byte count " + HexNumberText(bytes[0], 2) + " does not match the " +
              std::to_string(bytes.size() - 5) + " data bytes";
    return false;
  }
  std::uint8_t sum = 0;
  for (std::size_t index = 0; index + 1 < bytes.size(); ++index)
    sum = static_cast<std::uint8_t>(sum + bytes[index]);
  // For 00 00 00 01 the sum is 01 and FF is expected; a sum of 00 gives 100h, which the cast
  // brings to 00.
  const auto expected = static_cast<std::uint8_t>(0x100 - sum);
  if (bytes.back() != expected) {
    problem = "checksum is " + HexNumberText(bytes.back(), 2) + ", should be " + HexNumberText(expected, 2);
    return false;
  }
  return CheckType(bytes[3], bytes[0], problem);
}

}  // namespace

bool IsHexRecordLine(std::string_view text) {
  const std::string_view trimmed = WithoutBlanks(text);
  return !trimmed.empty() && trimmed.front() == ':';
}

bool ReadHexRecordLine(std::string_view text, HexRecordLine& record, std::string& problem) {
  std::vector<std::uint8_t> bytes;
  // Dropping the colon needs a line that is not blank, so IsHexRecordLine must have accepted it
  // first.
  if (!ReadRecordDigits(WithoutBlanks(text).substr(1), bytes, problem) || !CheckRecord(bytes, problem))
    return false;
  record.offset = static_cast<std::uint16_t>(bytes[1] * 256 + bytes[2]);
  record.type = bytes[3];
  record.data.assign(bytes.begin() + 4, bytes.end() - 1);
  return true;
}
