#include "receive/srecord_line.h"

#include "console/hex_text.h"
#include "receive/record_digits.h"

namespace {

// The address field's bytes for each type; 0 for S4, which no one uses.
constexpr std::uint8_t AddressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

bool HoldsData(std::uint8_t type) { return type <= 3; }

// The byte count counts the address, the data and the checksum; the
// checksum is the ones' complement of the sum of all bytes before it.
bool CheckRecord(std::uint8_t type, const std::vector<std::uint8_t>& bytes, std::string& problem) {
  const std::string name = "an S" + std::to_string(type) + " record";
  if (AddressBytes[type] == 0) {
    problem = "record type S4 is not one of S0 to S9";
    return false;
  }
  if (bytes.size() < AddressBytes[type] + std::size_t{2}) {
    problem = "too short for " + name;
    return false;
  }
  if (bytes.size() != bytes[0] + std::size_t{1}) {
    problem = "the byte count " + HexNumberText(bytes[0], 2) + " does not match the " +
              std::to_string(bytes.size() - 1) + " bytes after it";
    return false;
  }
  std::uint8_t sum = 0;
  for (std::size_t index = 0; index + 1 < bytes.size(); ++index)
    sum = static_cast<std::uint8_t>(sum + bytes[index]);
  const auto expected = static_cast<std::uint8_t>(~sum);
  if (bytes.back() != expected) {
    problem = "checksum is " + HexNumberText(bytes.back(), 2) + ", should be " + HexNumberText(expected, 2);
    return false;
  }
  const std::size_t dataBytes = bytes.size() - 2 - AddressBytes[type];
  if (!HoldsData(type) && dataBytes != 0) {
    problem = name + " holds no data, not " + std::to_string(dataBytes) + " bytes";
    return false;
  }
  return true;
}

}  // namespace

bool IsSRecordLine(std::string_view text) {
  const std::string_view trimmed = WithoutBlanks(text);
  return trimmed.size() >= 3 && trimmed[0] == 'S' && trimmed[1] >= '0' && trimmed[1] <= '9' &&
         HexValue(trimmed[2]) >= 0;
}

bool IsWholeSRecordEnd(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::uint8_t count = 0;
  return text.size() >= 4 && text[0] == 'S' && text[1] >= '7' && text[1] <= '9' &&
         ReadHexByte(text, 2, count) && text.size() == 4 + std::size_t{count} * 2;
}

bool ReadSRecordLine(std::string_view text, SRecordLine& record, std::string& problem) {
  const std::string_view trimmed = WithoutBlanks(text);
  const auto type = static_cast<std::uint8_t>(trimmed[1] - '0');
  std::vector<std::uint8_t> bytes;
  if (!ReadRecordDigits(trimmed.substr(2), bytes, problem) || !CheckRecord(type, bytes, problem))
    return false;
  record.type = type;
  record.address = 0;
  const std::size_t dataStart = 1 + std::size_t{AddressBytes[type]};
  for (std::size_t index = 1; index < dataStart; ++index) record.address = record.address << 8 | bytes[index];
  record.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart), bytes.end() - 1);
  return true;
}
