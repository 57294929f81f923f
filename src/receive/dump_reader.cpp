// Lines end at CR, LF, CR LF or LF CR. A KIT dump's last line ends with its "$"
// and often with no line end after it, so a "$" is looked at as it comes.
#include "receive/dump_reader.h"

#include "console/hex_text.h"

namespace {

void Fail(DumpReader& reader, std::string problem) {
  reader.state = DumpState::Failed;
  reader.failedLine = reader.lineNumber;
  reader.failedText = ShownLine(reader.line);
  reader.problem = std::move(problem);
}

// False, with the dump stopped, once it has given more than any kit holds.
bool PutByte(DumpReader& reader, std::uint64_t address, std::uint8_t value) {
  if (address > 0xFFFFFFFF) {
    if (reader.wrapLine == 0) reader.wrapLine = reader.lineNumber;
    ++reader.wrappedBytes;
  }
  if (TakeDumpedByte(reader.memory, static_cast<std::uint32_t>(address), value)) return true;
  reader.state = DumpState::Full;
  return false;
}

// A kit's addresses are 16 bits wide: a line that runs past FFFF goes on at 0000.
void TakeKitLine(DumpReader& reader) {
  const KitLine& line = reader.kitLine;
  switch (line.kind) {
    case KitLineKind::Other:
    case KitLineKind::Blank:
      ++reader.otherLines;
      return;
    case KitLineKind::Mark:  // the opening "$"; one after the data closes
      if (line.closes || reader.dataLines > 0) reader.state = DumpState::Closed;
      return;
    case KitLineKind::Bad:
      return Fail(reader, line.problem);
    case KitLineKind::Data:
      break;
  }
  for (std::size_t index = 0; index < line.bytes.size(); ++index)
    if (!PutByte(reader, static_cast<std::uint16_t>(line.address + index), line.bytes[index])) return;
  ++reader.dataLines;
  if (line.closes) reader.state = DumpState::Closed;
}

// Offsets wrap inside their 64 KiB segment until a 04 record makes the
// addresses linear.
void TakeDataRecord(DumpReader& reader) {
  const HexRecordLine& record = reader.record;
  for (std::size_t index = 0; index < record.data.size(); ++index) {
    const std::uint32_t offset = record.offset + static_cast<std::uint32_t>(index);
    const std::uint64_t address = std::uint64_t{reader.base} + (reader.linear ? offset : offset & 0xFFFF);
    if (!PutByte(reader, address, record.data[index])) return;
  }
  ++reader.dataLines;
}

void TakeHexRecord(DumpReader& reader) {
  if (!ReadHexRecordLine(reader.line, reader.record, reader.recordProblem))
    return Fail(reader, reader.recordProblem);
  const HexRecordLine& record = reader.record;
  const std::uint32_t value = record.data.size() >= 2 ? record.data[0] * 256U + record.data[1] : 0;
  switch (record.type) {
    case 0:
      return TakeDataRecord(reader);
    case 1:
      reader.state = DumpState::EndRecord;
      return;
    case 2:
      reader.base = value << 4;
      reader.linear = false;
      return;
    case 4:
      reader.base = value << 16;
      reader.linear = true;
      return;
    default:  // a start address: nothing to keep
      return;
  }
}

// S1 addresses are a kit's 16 bits and wrap as a KIT line's do; S2 and S3
// addresses run on.
void TakeSDataRecord(DumpReader& reader) {
  const SRecordLine& record = reader.sRecord;
  for (std::size_t index = 0; index < record.data.size(); ++index) {
    const std::uint64_t address = record.type == 1 ? static_cast<std::uint16_t>(record.address + index)
                                                   : record.address + std::uint64_t{index};
    if (!PutByte(reader, address, record.data[index])) return;
  }
  ++reader.dataLines;
  ++reader.sDataRecords;
}

// An S5 or S6 record: the count of the data records sent before it, in 16
// or 24 bits. One that the dump did not give is a record lost on the way.
void TakeSCount(DumpReader& reader) {
  const std::uint64_t mask = reader.sRecord.type == 5 ? 0xFFFF : 0xFFFFFF;
  const std::uint64_t said = reader.sRecord.address;
  if (said == (reader.sDataRecords & mask)) return;
  Fail(reader, "the count record says " + std::to_string(said) + " data records, the dump gave " +
                   std::to_string(reader.sDataRecords));
}

void TakeSRecord(DumpReader& reader) {
  if (!ReadSRecordLine(reader.line, reader.sRecord, reader.recordProblem))
    return Fail(reader, reader.recordProblem);
  switch (reader.sRecord.type) {
    case 0:  // a header: a new set of records begins
      reader.sDataRecords = 0;
      return;
    case 5:
    case 6:
      return TakeSCount(reader);
    case 7:
    case 8:
    case 9:
      reader.state = DumpState::EndRecord;
      return;
    default:
      return TakeSDataRecord(reader);
  }
}

bool IsRecordLine(std::string_view line) { return IsHexRecordLine(line) || IsSRecordLine(line); }

void EndLine(DumpReader& reader) {
  if (reader.lineCut) {
    ReadKitLine(std::string_view(reader.line).substr(0, 5), reader.kitLine);
    if (IsRecordLine(reader.line) || reader.kitLine.kind != KitLineKind::Other)
      Fail(reader, "longer than " + std::to_string(DumpLineKept) + " characters");
    else
      ++reader.otherLines;
  } else if (IsHexRecordLine(reader.line)) {
    TakeHexRecord(reader);
  } else if (IsSRecordLine(reader.line)) {
    TakeSRecord(reader);
  } else {
    ReadKitLine(reader.line, reader.kitLine);
    TakeKitLine(reader);
  }
  reader.line.clear();
  reader.lineCut = false;
}

// A data line closed by its "$", or "$$", ends the dump at once: the kit may send
// nothing after it. Any other "$" (in an ASCII column, say) waits for the
// line's end.
void LookAtDollar(DumpReader& reader) {
  ReadKitLine(reader.line, reader.kitLine);
  const KitLineKind kind = reader.kitLine.kind;
  if ((kind != KitLineKind::Data && kind != KitLineKind::Mark) || !reader.kitLine.closes) return;
  TakeKitLine(reader);
  reader.line.clear();
}

bool IsEndRecord(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line == ":00000001FF";
}

void TakeCharacter(DumpReader& reader, char character) {
  if (character == '\0') return;
  if (reader.line.size() >= DumpLineKept) {
    reader.lineCut = true;
    return;
  }
  reader.line.push_back(character);
  if (character == '$') LookAtDollar(reader);
  // The end records end the dump at once: the kit may send its prompt
  // right after them, with no line end between.
  if ((character == 'F' && IsEndRecord(reader.line)) || IsWholeSRecordEnd(reader.line)) EndLine(reader);
}

}  // namespace

std::size_t ReadDumpBytes(DumpReader& reader, std::string_view bytes) {
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (reader.state != DumpState::Reading) return index;
    const char character = bytes[index];
    const bool secondOfPair = character == reader.pairEnd;
    reader.pairEnd = '\0';
    if (secondOfPair) continue;
    if (character == '\r' || character == '\n') {
      EndLine(reader);
      ++reader.lineNumber;
      reader.pairEnd = character == '\r' ? '\n' : '\r';
    } else {
      TakeCharacter(reader, character);
    }
  }
  return bytes.size();
}

void FinishDump(DumpReader& reader) {
  if (reader.state != DumpState::Reading || (reader.line.empty() && !reader.lineCut)) return;
  const std::uint64_t dataLines = reader.dataLines;
  EndLine(reader);
  reader.lastLineUnended = reader.dataLines > dataLines;
}
