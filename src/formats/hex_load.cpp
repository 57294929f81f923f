/*
 * Turns Intel HEX lines, given one at a time in the file's order, into runs of bytes at full
 * addresses. A line's length and checksum are checked before its type is acted on. Address records
 * set the base kept in the HexLoad, which holds for the data after them until the next one, so
 * lines can't be reordered or skipped. The address queries scan the gathered runs.
 */
#include "formats/hex_load.h"

#include <algorithm>

#include "formats/record_text.h"

namespace {

// A record's fields, its checksum already found sound.
struct RecordFields {
  std::uint8_t type = 0;
  std::uint16_t offset = 0;
  std::vector<std::uint8_t> data;
};

bool ReadFields(std::string_view line, RecordFields& fields) {
  std::vector<std::uint8_t> bytes;
  // The five bytes besides data are the count, two of offset, the type and the checksum. Testing
  // the size first keeps size() - 5 from wrapping below zero.
  if (!ReadRecordBytes(line, ':', bytes) || bytes.size() < 5 || bytes[0] != bytes.size() - 5) return false;
  // With the checksum included the bytes add up to 0 modulo 256: 01 00 00 00 41 BE gives 100 hex,
  // which is 0 in a byte.
  std::uint8_t sum = 0;
  for (const std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
  if (sum != 0) return false;
  fields.offset = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
  fields.type = bytes[3];
  fields.data.assign(bytes.begin() + 4, bytes.end() - 1);
  return true;
}

// No bytes give 0; of more than four, the last four remain.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& data) {
  std::uint32_t value = 0;
  for (const std::uint8_t byte : data) value = value << 8 | byte;
  return value;
}

// After an 02 record a record's bytes past FFFF of its segment wrap to the
// segment's start; after an 04 record, or none, they go on past it.
void AddData(HexLoad& load, const RecordFields& fields) {
  LoadedRecord run{load.base + fields.offset, {}};
  std::uint32_t offset = fields.offset;
  for (const std::uint8_t byte : fields.data) {
    // With base 10000 and offset FFFE, four bytes become two at 1FFFE and two at 10000, as
    // separate runs.
    if (offset == 0x10000 && load.segmented) {
      if (!run.bytes.empty()) load.records.push_back(run);
      run = {load.base, {}};
      offset = 0;
    }
    run.bytes.push_back(byte);
    ++offset;
  }
  if (!run.bytes.empty()) load.records.push_back(std::move(run));
}

}  // namespace

bool ReadHexLoadLine(HexLoad& load, std::string_view line) {
  const std::size_t end = line.find_last_not_of(" \t\r");
  if (end == std::string_view::npos || load.ended) return true;
  RecordFields fields;
  if (!ReadFields(line.substr(0, end + 1), fields)) return false;
  switch (fields.type) {
    case 0x00:
      AddData(load, fields);
      break;
    case 0x01:
      load.ended = true;
      break;
    case 0x02:
      // A segment counts in steps of 16 bytes: 1000 gives base 10000.
      load.base = BigEndian(fields.data) << 4;
      load.segmented = true;
      break;
    case 0x04:
      load.base = BigEndian(fields.data) << 16;
      load.segmented = false;
      break;
    case 0x03:  // CS:IP, the 8086's start
      // 12 34 00 10 is 1234:0010, so 12340 + 10 = 12350.
      load.start = (BigEndian(fields.data) >> 16 << 4) + (BigEndian(fields.data) & 0xFFFF);
      break;
    case 0x05:
      load.start = BigEndian(fields.data);
      break;
    default:
      return false;
  }
  return true;
}

std::optional<std::uint32_t> LowestLoadedAddress(const HexLoad& load) {
  std::optional<std::uint32_t> lowest;
  for (const LoadedRecord& record : load.records)
    if (!lowest || record.address < *lowest) lowest = record.address;
  return lowest;
}

std::optional<std::uint32_t> LoadStartAddress(const HexLoad& load) {
  return load.start ? load.start : LowestLoadedAddress(load);
}

// AddData stores no empty run, so the - 1 can't fall below a record's own address.
std::uint32_t HighestLoadedAddress(const HexLoad& load) {
  std::uint32_t highest = 0;
  for (const LoadedRecord& record : load.records)
    highest = std::max<std::uint32_t>(highest,
                                      record.address + static_cast<std::uint32_t>(record.bytes.size()) - 1);
  return highest;
}
