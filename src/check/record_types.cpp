/*
 * Applies one sound record to the shared HexCheck state, as a loader would act on it.
 * TakeSoundRecord reads the fields from the line, refuses types above 05 and skips whatever
 * follows the end record; the rest is counted and sent on by type. Address records set the base
 * that later data is added to, so records must be taken in file order. A converted record with
 * data is also looked at as KIT data, by its address field alone and whatever its type.
 */
#include "check/record_types.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "check/check_findings.h"
#include "check/check_state.h"
#include "check/record_digits.h"

namespace {
constexpr unsigned DataRecord = 0x00;
constexpr unsigned EndRecord = 0x01;
constexpr unsigned SegmentRecord = 0x02;
constexpr unsigned SegmentStartRecord = 0x03;
constexpr unsigned LinearRecord = 0x04;
constexpr unsigned LinearStartRecord = 0x05;
constexpr std::uint32_t SegmentSize = 0x10000;

struct Record {
  std::string_view line;
  unsigned count;
  std::uint32_t offset;  // the address field
  unsigned type;
};

// The first byte is the highest: 12 34 gives 1234h. Data begins at character 9, after the mark and
// eight digits; callers check the byte count first, so the digits are there.
std::uint32_t DataWord(const Record& record, std::size_t firstByte, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t byte = 0; byte < bytes; ++byte)
    value = value << 8 | ByteAt(record.line, 9 + 2 * (firstByte + byte));
  return value;
}

// The last address sets the width of both ends: eight digits each for 100h to 1FFFFh, four for
// 100h to 1FFh.
std::string RangeText(std::uint32_t first, std::uint32_t last) {
  const int digits = last > 0xFFFF ? 8 : 4;
  return HexText(first, digits) + "-" + HexText(last, digits);
}

std::string OutsideText(const AddressFinding& outside) {
  return "data at " + RangeText(outside.first, outside.last) + " is outside the kit's memory " +
         HexCheck.memory.text;
}

std::string OverlapText(const AddressFinding& overlap) {
  const std::string earlier = overlap.earlierLine == 0 ? std::string("an earlier line")
                                                       : "line " + std::to_string(overlap.earlierLine);
  return "data at " + RangeText(overlap.first, overlap.last) + " overlaps the data of " + earlier;
}

// The conversion writes every record with data as a KIT data line. The
// record's type leads: the note after a screen run may show little more.
std::string KitDataText(const Record& record, std::string_view kind) {
  return "type " + HexText(record.type, 2) + " " + std::string(kind) + " record becomes KIT data at " +
         std::string(record.line.substr(3, 4));
}

// An overlap is noted at once, because ranges.overlap holds just the last one found and a wrapping
// record adds two ranges.
void AddRange(std::uint32_t first, std::uint32_t count, std::uint64_t line) {
  if (AddLoadRange(HexCheck.ranges, first, count, line)) NoteOverlap(HexCheck.ranges.overlap);
}

// Offsets wrap inside a segment (02, or none); a linear base (04) does not wrap.
void AddData(const Record& record) {
  HexCheck.dataBytes += record.count;
  // AddLoadRange needs a count above 0.
  if (record.count == 0) return;
  const std::uint32_t end = record.offset + record.count;
  if (end > SegmentSize) NoteWarning("data runs past address FFFF of its segment");
  const std::uint32_t base = HexCheck.addressBase;
  const std::uint64_t line = HexCheck.lineNumber;
  if (!HexCheck.segmented || end <= SegmentSize) {
    // Data past FFFFFFFF is cut off: base FFFF0000 and offset FFF8 leave room for 8 bytes, so 16
    // become 8. This takes 64 bits, since base 0 and offset 0 leave 2^32.
    const std::uint64_t room = std::uint64_t{0xFFFFFFFF} - base - record.offset + 1;
    AddRange(base + record.offset, static_cast<std::uint32_t>(std::min<std::uint64_t>(record.count, room)),
             line);
    return;
  }
  // 16 bytes at offset FFF8 end at 10008h: 8 go to base + FFF8 and 8 to the base itself.
  AddRange(base + record.offset, SegmentSize - record.offset, line);
  AddRange(base, end - SegmentSize, line);
}

bool NoteCountForType(const Record& record, unsigned wanted) {
  if (record.count == wanted) return true;
  NoteDefect("type " + HexText(record.type, 2) + " record with byte count " + HexText(record.count, 2) +
             ", should be " + HexText(wanted, 2));
  return false;
}

// With a wrong byte count the old base stays in force. A converted record still moves the base,
// since the ranges follow the loader and not the kit.
void TakeAddressRecord(const Record& record, bool converted) {
  if (!NoteCountForType(record, 2)) return;
  if (converted) NoteWarning(KitDataText(record, "address") + ", not an address change");
  const std::uint32_t value = DataWord(record, 0, 2);
  HexCheck.segmented = record.type == SegmentRecord;
  // 1234h gives base 12340h from type 02 and 12340000h from type 04.
  HexCheck.addressBase = HexCheck.segmented ? value << 4 : value << 16;
}

void TakeStartRecord(const Record& record, bool converted) {
  if (!NoteCountForType(record, 4)) return;
  if (converted) NoteWarning(KitDataText(record, "start address"));
  HexCheck.start = {static_cast<int>(record.type), DataWord(record, 0, 4)};
}

// What the record means to a loader.
void TakeRecordByType(const Record& record, bool converted) {
  switch (record.type) {
    case DataRecord:
      return AddData(record);
    case EndRecord:
      // Set before the count is checked, so an end record with a wrong count still ends the data.
      HexCheck.endLine = HexCheck.lineNumber;
      NoteCountForType(record, 0);
      return;
    case SegmentRecord:
    case LinearRecord:
      return TakeAddressRecord(record, converted);
    case SegmentStartRecord:
    case LinearStartRecord:
      return TakeStartRecord(record, converted);
    default:
      return;  // refused by TakeSoundRecord
  }
}

// Before the end record: counted, loaded, and looked at as the kit will get it.
void TakeRecordBeforeEnd(const Record& record, bool converted) {
  TakeRecordByType(record, converted);
  // Without data there is no last address: count 0 at field 0 would make NoteKitData's end wrap to
  // FFFFFFFF.
  if (!converted || record.count == 0) return;
  ++HexCheck.soundKitLines;
  NoteKitData(record.offset, record.count);
}
}  // namespace

void TakeSoundRecord(std::string_view line, unsigned count, bool converted) {
  const Record record{line, count, static_cast<std::uint32_t>(ByteAt(line, 3) << 8 | ByteAt(line, 5)),
                      ByteAt(line, 7)};
  // This comes first, so an unknown type is a defect even after the end record, and the shift
  // below stays within bits 0 to 5.
  if (record.type > LinearStartRecord) return NoteDefect("unknown record type " + HexText(record.type, 2));
  if (HexCheck.endLine != 0) return;  // a loader stops at the end record; the conversion before it
  ++HexCheck.records;
  HexCheck.typesSeen |= 1U << record.type;
  TakeRecordBeforeEnd(record, converted);
}

void NoteKitData(std::uint32_t addressField, unsigned count) {
  const OutsidePart outside = OutsideKitMemory(HexCheck.memory, addressField, addressField + count - 1);
  if (!outside.found) return;
  ++HexCheck.outsideMemory;
  NoteAddressFinding(HexCheck.outside, true, outside.range.first, outside.range.last, 0, OutsideText);
}

void NoteOverlap(const LoadOverlap& overlap) {
  NoteAddressFinding(HexCheck.overlap, false, overlap.first, overlap.last, overlap.earlierLine, OverlapText);
}
