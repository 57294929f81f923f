// The form of each line, where the conversion stops, and the end record.
#include "check/hex_check.h"

#include <string>
#include <utility>

#include "check/check_findings.h"
#include "check/record_digits.h"
#include "check/record_types.h"
#include "check/usual_records.h"
#include "console/hex_text.h"

namespace {
// ":" LL AAAA TT CC: a record without data.
constexpr std::size_t ShortestRecord = 11;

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

// The first defect of `line`, once the checks have seen it.
std::string DefectOfLine(std::uint64_t line) {
  return HexCheck.lineDefectLine == line ? HexCheck.lineDefect : std::string();
}

// The line as the conversion reads it: where its data ends at byte count
// 00, which lines become KIT lines, and the line at which it stops the run:
// one too short for a byte count, or the line after a negative byte count
// (whose KIT line cannot be closed), for the cause that line had.
void FollowConversion(std::string_view line) {
  if (HexCheck.stopLine != 0 || HexCheck.runStop.line != 0) return;
  if (line.size() < 3) {
    HexCheck.runStop.line = HexCheck.lineNumber;  // its cause is noted below
    return;
  }
  if (HexCheck.negativeCountLine != 0) {
    HexCheck.runStop = {HexCheck.negativeCountLine, DefectOfLine(HexCheck.negativeCountLine)};
    return;
  }
  const int length = LenientHexPair(line[1], line[2]);
  if (length == 0) {
    HexCheck.stopLine = HexCheck.lineNumber;
    HexCheck.stopIsEndRecord = IsEndRecordForm(line);
    return;
  }
  ++HexCheck.kitLines;
  if (length < 0) HexCheck.negativeCountLine = HexCheck.lineNumber;
}

std::string CharacterText(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code == ' ') return "a blank";
  if (code > 32 && code < 127) return std::string("'") + character + "'";
  return "byte " + HexText(code, 2) + "h";
}

std::string StartMarkText(std::string_view line) {
  const bool sRecord = line.size() >= 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9';
  return sRecord ? "line does not start with ':' (it looks like an S-record)"
                 : "line does not start with ':'";
}

// An empty line stops the conversion; after its data, it is harmless.
void NoteEmptyLine() {
  if (HexCheck.stopLine == 0) NoteDefect("empty line");
}

// The defect of a line that is not a whole record, if it has one.
bool NoteFormDefect(std::string_view line) {
  if (line.empty()) {
    NoteEmptyLine();
  } else if (line[0] != ':') {
    NoteDefect(StartMarkText(line));
  } else if (line.size() < ShortestRecord) {
    const char* characters = line.size() == 1 ? " character" : " characters";
    NoteDefect("line of " + std::to_string(line.size()) + characters + " is too short to be a record");
  } else {
    return false;
  }
  return true;
}

void NoteNotHex(std::string_view line) {
  const std::size_t column = FirstNonHexColumn(line);
  NoteDefectAt(column, CharacterText(line[column - 1]) + " at column " + std::to_string(column) +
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
  const bool usual = ReadSoundRecord(line, record) && record.type == 0 && UsualRecordsTaken() &&
                     record.offset + record.count <= 0x10000;
  if (usual) TakeUsualRecord(record.offset, record.count);
  return usual;
}

// Blanks and tabs after a record are read past, and counted.
std::string_view WithoutTrailingBlanks(std::string_view line) {
  const std::size_t last = line.find_last_not_of(" \t");
  if (last + 1 == line.size()) return line;
  if (last == std::string_view::npos) return {};  // blanks alone: an empty line
  if (HexCheck.trailingBlankLines++ == 0)
    HexCheck.trailingBlankFinding = NoteKeptWarning("trailing blanks");  // its count is put in at the end
  return line.substr(0, last + 1);
}

std::string_view WithoutNotedByteOrderMark(std::string_view line) {
  if (HexCheck.lineNumber != 1 || !line.starts_with(ByteOrderMark)) return line;
  NoteWarning("byte order mark (EF BB BF) before the first record is skipped");
  return WithoutByteOrderMark(line);
}

void CheckRecordLine(std::string_view line, LineMarks marks) {
  line = WithoutNotedByteOrderMark(line);
  NoteRecordPastStop(line);
  FollowConversion(line);
  line = WithoutTrailingBlanks(line);
  if (marks.firstNulColumn != 0 && (line.empty() || line[0] == ':')) {
    NoteDefectAt(marks.firstNulColumn,
                 "byte 00h (NUL) at column " + std::to_string(marks.firstNulColumn) + " is not a hex digit");
    return;
  }
  if (NoteFormDefect(line)) return;
  const RecordDigits digits = ReadRecordDigits(line);
  if (!digits.allHex) return NoteNotHex(line);
  const unsigned count = ByteAt(line, 1);
  if (NoteLengthDefect(line, count)) return;
  if (digits.byteSum != 0) return NoteChecksumDefect(line, digits.byteSum);
  TakeSoundRecord(line, count, ConversionStillReads());
}

// Every line but the usual one, and the cause of a stop on it: out of line,
// so that the usual one's path stays short.
[[gnu::noinline]] void CheckUnusualLine(std::string_view line, LineMarks marks) {
  CheckRecordLine(line, marks);
  if (HexCheck.runStop.line == HexCheck.lineNumber && HexCheck.runStop.cause.empty())
    HexCheck.runStop.cause = DefectOfLine(HexCheck.lineNumber);
}

void NoteEndMark(InputEnd end) {
  if (!end.endMarkStops || HexCheck.endLine != 0) return;
  if (!end.markOnLastLine || HexCheck.lineNumber == 0) ++HexCheck.lineNumber;
  NoteDefect("1Ah (end-of-file mark): the rest of the file is not read");
}
}  // namespace

void SetHexChecks(bool on) { HexCheck.checksOn = on; }
bool HexChecksOn() { return HexCheck.checksOn; }
void SetKitMemory(KitMemory memory) { HexCheck.memory = std::move(memory); }

void StartHexCheck() {
  const bool on = HexCheck.checksOn;
  KitMemory memory = std::move(HexCheck.memory);
  HexCheck = HexCheckState{};
  HexCheck.checksOn = on;
  HexCheck.memory = std::move(memory);
}

void CheckHexLine(std::string_view line, LineMarks marks) {
  if (!HexCheck.checksOn) return;
  ++HexCheck.lineNumber;
  if (marks.firstNulColumn == 0 && TakeUsualDataRecord(line)) return;
  CheckUnusualLine(line, marks);
}

void FinishHexCheck(InputEnd end) {
  CloseOpenRange(HexCheck.ranges);
  if (!HexCheck.checksOn) return;
  if (HexCheck.trailingBlankFinding != NoFinding)
    HexCheck.findings[HexCheck.trailingBlankFinding].text =
        "trailing blanks on " + std::to_string(HexCheck.trailingBlankLines) +
        (HexCheck.trailingBlankLines == 1 ? " line" : " lines");
  if (HexCheck.negativeCountLine != 0 && HexCheck.runStop.line == 0)
    HexCheck.runStop = {HexCheck.negativeCountLine, DefectOfLine(HexCheck.negativeCountLine)};
  NoteEndMark(end);
  if (HexCheck.endLine != 0) return;
  // Said at the last line: an empty file has none, and gets line 1.
  if (HexCheck.lineNumber == 0) HexCheck.lineNumber = 1;
  NoteDefect("no end record (:00000001FF)");
}

void NoteUnreadRest(std::string_view message) {
  if (HexCheck.checksOn) NoteDefect("the rest of the file could not be read: " + std::string(message));
}
