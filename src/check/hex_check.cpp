// The form of each line, where the conversion stops, and the end record.
#include "check/hex_check.h"

#include <string>

#include "check/check_findings.h"
#include "check/record_digits.h"
#include "check/record_types.h"

HexCheckState HexCheck;

namespace {
// ":" LL AAAA TT CC: a record without data.
constexpr std::size_t ShortestRecord = 11;

// The record length exactly as the conversion decodes characters 2-3, which
// it never checks: each character's code less 48, or less 55 above "9".
int ConversionRecordLength(std::string_view line) {
  const auto value = [](char character) {
    const int code = static_cast<unsigned char>(character);
    return code - 48 > 9 ? code - 55 : code - 48;
  };
  return value(line[1]) * 16 + value(line[2]);
}

bool IsEndRecordForm(std::string_view line) {
  return line.size() >= 9 && line[0] == ':' && line.substr(1, 2) == "00" && line.substr(7, 2) == "01";
}

std::string LineNumberText(std::uint64_t line) { return std::to_string(line); }

// Records after the line where the conversion stops never reach the kit:
// said once, at the first of them. An end record after a record of byte
// count 00 loses nothing.
void NoteRecordPastStop(std::string_view line) {
  if (HexCheck.stopLine == 0 || HexCheck.pastStopFound || line.empty() || line[0] != ':') return;
  if (!HexCheck.stopIsEndRecord && IsEndRecordForm(line)) return;
  HexCheck.pastStopFound = true;
  const std::string stop = LineNumberText(HexCheck.stopLine);
  NoteDefect(HexCheck.stopIsEndRecord
                 ? "record after the end record of line " + stop + " is not converted"
                 : "record after line " + stop +
                       ", where the conversion stops at byte count 00, is not converted");
}

// The first line whose characters 2-3 read as 0 ends the conversion's data.
void FollowConversionStop(std::string_view line) {
  if (HexCheck.stopLine != 0 || line.size() < 3 || ConversionRecordLength(line) != 0) return;
  HexCheck.stopLine = HexCheck.lineNumber;
  HexCheck.stopIsEndRecord = IsEndRecordForm(line);
}

std::string CharacterText(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code > 32 && code < 127) return std::string("'") + character + "'";
  return "byte " + HexText(code, 2) + "h";
}

std::string StartMarkText(std::string_view line) {
  const bool sRecord = line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9';
  return sRecord ? "line does not start with ':' (it looks like an S-record)"
                 : "line does not start with ':'";
}

// The defect of a line that is not a whole record, if it has one.
bool NoteFormDefect(std::string_view line) {
  if (line.empty()) {
    NoteDefect("empty line");
  } else if (line[0] != ':') {
    NoteDefect(StartMarkText(line));
  } else if (line.size() < ShortestRecord) {
    const char* characters = line.size() == 1 ? " character)" : " characters)";
    NoteDefect("line too short to be a record (" + std::to_string(line.size()) + characters);
  } else {
    return false;
  }
  return true;
}

void NoteNotHex(std::string_view line) {
  const std::size_t column = FirstNonHexColumn(line);
  NoteDefect(CharacterText(line[column - 1]) + " at column " + std::to_string(column) +
             " is not a hex digit");
}

bool NoteLengthDefect(std::string_view line, unsigned count) {
  const std::size_t needed = ShortestRecord + 2 * count;
  if (line.size() == needed) return false;
  NoteDefect("byte count " + HexText(count, 2) + " needs a line of " + std::to_string(needed) +
             " characters, this one has " + std::to_string(line.size()));
  return true;
}

// The checksum makes the sum of the line's bytes 0.
void NoteChecksumDefect(std::string_view line, std::uint8_t byteSum) {
  const std::uint8_t written = ByteAt(line, line.size() - 2);
  const auto wanted = static_cast<std::uint8_t>(written - byteSum);
  NoteDefect("checksum is " + HexText(written, 2) + ", should be " + HexText(wanted, 2));
  if (IsEndRecordForm(line) && HexCheck.endLine == 0) HexCheck.endLine = HexCheck.lineNumber;
}

// The usual line, the whole way through: a sound data record before the end
// of the data that stays inside its segment.
bool TakeUsualDataRecord(std::string_view line) {
  SoundRecord record;
  const bool usual = ReadSoundRecord(line, record) && record.type == 0 && HexCheck.stopLine == 0 &&
                     HexCheck.endLine == 0 && record.offset + record.count <= 0x10000 &&
                     !HasLowerCaseCount(line);
  if (!usual) return false;
  ++HexCheck.records;
  HexCheck.typesSeen |= 1;
  HexCheck.dataBytes += record.count;
  const std::uint32_t first = HexCheck.addressBase + record.offset;
  AddLoadRange(HexCheck.ranges, first, record.count);
  return true;
}

}  // namespace

void SetHexChecks(bool on) { HexCheck.checksOn = on; }
bool HexChecksOn() { return HexCheck.checksOn; }

void StartHexCheck() {
  const bool on = HexCheck.checksOn;
  HexCheck = HexCheckState{};
  HexCheck.checksOn = on;
}

void CheckHexLine(std::string_view line) {
  if (!HexCheck.checksOn) return;
  ++HexCheck.lineNumber;
  if (TakeUsualDataRecord(line)) return;
  NoteRecordPastStop(line);
  FollowConversionStop(line);
  if (NoteFormDefect(line)) return;
  const RecordDigits digits = ReadRecordDigits(line);
  if (!digits.allHex) return NoteNotHex(line);
  const unsigned count = ByteAt(line, 1);
  if (NoteLengthDefect(line, count)) return;
  if (digits.byteSum != 0) return NoteChecksumDefect(line, digits.byteSum);
  TakeSoundRecord(line, count);
}

void FinishHexCheck() {
  CloseOpenRange(HexCheck.ranges);
  if (!HexCheck.checksOn || HexCheck.endLine != 0) return;
  // Said at the last line: an empty file has none, and gets line 1.
  if (HexCheck.lineNumber == 0) HexCheck.lineNumber = 1;
  NoteDefect("no end record (:00000001FF)");
}

void NoteUnreadRest(std::string_view message) {
  if (HexCheck.checksOn) NoteDefect("the rest of the file could not be read: " + std::string(message));
}
