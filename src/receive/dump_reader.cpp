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

void PutByte(DumpReader& reader, std::uint32_t address, std::uint8_t value) {
  if (PutImageByte(reader.image, address, value)) ++reader.replacedBytes;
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
    PutByte(reader, static_cast<std::uint16_t>(line.address + index), line.bytes[index]);
  ++reader.dataLines;
  if (line.closes) reader.state = DumpState::Closed;
}

// Offsets wrap inside their 64 KiB segment until a 04 record makes the
// addresses linear.
void TakeDataRecord(DumpReader& reader) {
  const HexRecordLine& record = reader.record;
  for (std::size_t index = 0; index < record.data.size(); ++index) {
    const std::uint32_t offset = record.offset + static_cast<std::uint32_t>(index);
    PutByte(reader, reader.linear ? reader.base + offset : reader.base + (offset & 0xFFFF),
            record.data[index]);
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

void EndLine(DumpReader& reader) {
  if (reader.lineCut) {
    ReadKitLine(std::string_view(reader.line).substr(0, 5), reader.kitLine);
    if (IsHexRecordLine(reader.line) || reader.kitLine.kind != KitLineKind::Other)
      Fail(reader, "longer than " + std::to_string(DumpLineKept) + " characters");
    else
      ++reader.otherLines;
  } else if (IsHexRecordLine(reader.line)) {
    TakeHexRecord(reader);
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
  if (character == 'F' && IsEndRecord(reader.line)) EndLine(reader);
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
