// The hex digits of one record line, read in one pass.
#pragma once

#include <cstdint>
#include <string_view>

// What the digits after the start mark hold, when every one of them is a
// hex digit (either case) and they make whole bytes.
struct RecordDigits {
  bool allHex = false;       // false: see FirstNonHexColumn
  std::uint8_t byteSum = 0;  // of every byte of the line, the checksum included
};

// Reads characters 2 to the end of `line` (at least 11 characters, the
// first the start mark) as bytes and sums them. An odd number of digits is
// read as all hex with its last digit left out of the sum.
RecordDigits ReadRecordDigits(std::string_view line);

// A line that is a whole record, read in one pass: its form, digits,
// length and checksum are right. Only lines of 17 characters or more (those
// with data) are read so; for any other the answer is false, and the fields
// are then not to be used.
struct SoundRecord {
  std::uint8_t count = 0;
  std::uint16_t offset = 0;  // the address field
  std::uint8_t type = 0;
};
bool ReadSoundRecord(std::string_view line, SoundRecord& record);

// The 1-based column of the first character after the start mark that is
// not a hex digit; 0 when there is none.
std::size_t FirstNonHexColumn(std::string_view line);

// The value of a hex digit of either case, or -1.
int HexDigitOf(char character);

// The byte of the two digits from 0-based `position`, which must be hex.
inline std::uint8_t ByteAt(std::string_view line, std::size_t position) {
  return static_cast<std::uint8_t>(HexDigitOf(line[position]) * 16 + HexDigitOf(line[position + 1]));
}
