// A kit's answer to a dump command, read as its bytes come: KIT lines,
// Intel HEX records and Motorola S-records are data; prompts, the echo of
// the command, blank and other lines are passed over and counted. It ends
// at the closing "$", at an end record (Intel's, or S7, S8, S9); a record
// whose checksum is wrong, an S5 or S6 count that the data records before
// it do not make, or a KIT line that does not parse, fails it with that
// line. Its bytes go to the memory of dumped_memory.h, which keeps only the
// addresses asked for and stops a dump that gives more than any kit holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "receive/dumped_memory.h"
#include "receive/hex_record_line.h"
#include "receive/kit_line.h"
#include "receive/srecord_line.h"

// A longer line is not kept whole: passed over when it is not data, a
// failure when it is.
inline constexpr std::size_t DumpLineKept = 16384;

// Full: the dump gave more than DumpBytesMost bytes.
enum class DumpState : std::uint8_t { Reading, Closed, EndRecord, Failed, Full };

struct DumpReader {
  DumpedMemory memory;  // its `kept` is set before the first byte
  DumpState state = DumpState::Reading;
  std::uint64_t lineNumber = 1;  // of the line being read
  std::uint64_t dataLines = 0;
  std::uint64_t otherLines = 0;  // passed over: prompts, the echo, blank lines, ...
  bool lastLineUnended = false;  // FinishDump read a data line that had no line end
  // A 32-bit address is all a record can reach: data past FFFFFFFF goes on
  // at 00000000, and the first line that does so is noted.
  std::uint64_t wrapLine = 0;  // 0: none did
  std::uint64_t wrappedBytes = 0;
  std::uint64_t failedLine = 0;
  std::string failedText;  // that line, fit to show
  std::string problem;
  // The line being read and what is known of the lines before it.
  std::string line;
  bool lineCut = false;
  char pairEnd = '\0';             // the byte that would make the line end just read CR LF or LF CR
  std::uint32_t base = 0;          // from the last 02 or 04 record
  bool linear = false;             // a 04 record came: no wrap after FFFF
  std::uint64_t sDataRecords = 0;  // S1, S2 and S3 records since the start or the last S0
  KitLine kitLine;
  HexRecordLine record;
  SRecordLine sRecord;
  std::string recordProblem;
};

// Takes the next bytes; returns how many it used: all of them, unless the
// dump ended among them.
std::size_t ReadDumpBytes(DumpReader& reader, std::string_view bytes);
// No more bytes will come (silence, or the end of a file): a last line
// without its line end is read too.
void FinishDump(DumpReader& reader);
