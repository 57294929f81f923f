/*
 * Lays the records of a HEX file, given line by line, into the reader's memory image.
 */
#include "receive/hex_file.h"

bool ReadHexFileLine(HexFileReader& reader, std::string_view text, std::string& problem) {
  ++reader.lineNumber;
  if (reader.ended) return true;
  if (!IsHexRecordLine(text)) {
    problem = "not an Intel HEX record";
    return false;
  }
  if (!ReadHexRecordLine(text, reader.record, problem)) return false;
  const HexRecordLine& record = reader.record;
  reader.ended = record.data.empty();
  // The cast wraps within 64 KiB: the byte after FFFF goes to 0000.
  for (std::size_t index = 0; index < record.data.size(); ++index)
    PutImageByte(reader.image, static_cast<std::uint16_t>(record.offset + index), record.data[index]);
  return true;
}
