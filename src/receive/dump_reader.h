// A kit's answer to a dump command, read as its bytes come: KIT lines and
// Intel HEX records are data; prompts, the echo of the command, blank and
// other lines are passed over and counted. It ends at the closing "$" or
// at an end record; a record whose checksum is wrong, or a KIT line that
// does not parse, fails it with that line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "receive/hex_record_line.h"
#include "receive/kit_line.h"
#include "receive/memory_image.h"

// A longer line is not kept whole: passed over when it is not data, a
// failure when it is.
inline constexpr std::size_t DumpLineKept = 16384;

enum class DumpState : std::uint8_t { Reading, Closed, EndRecord, Failed };

struct DumpReader {
  MemoryImage image;
  DumpState state = DumpState::Reading;
  std::uint64_t lineNumber = 1;  // of the line being read
  std::uint64_t dataLines = 0;
  std::uint64_t otherLines = 0;     // passed over: prompts, the echo, blank lines, ...
  std::uint64_t replacedBytes = 0;  // addresses the dump gave twice; the later byte holds
  bool lastLineUnended = false;     // FinishDump read a data line that had no line end
  std::uint64_t failedLine = 0;
  std::string failedText;  // that line, fit to show
  std::string problem;
  // The line being read and what is known of the lines before it.
  std::string line;
  bool lineCut = false;
  char pairEnd = '\0';     // the byte that would make the line end just read CR LF or LF CR
  std::uint32_t base = 0;  // from the last 02 or 04 record
  bool linear = false;     // a 04 record came: no wrap after FFFF
  KitLine kitLine;
  HexRecordLine record;
  std::string recordProblem;
};

// Takes the next bytes; returns how many it used: all of them, unless the
// dump ended among them.
std::size_t ReadDumpBytes(DumpReader& reader, std::string_view bytes);
// No more bytes will come (silence, or the end of a file): a last line
// without its line end is read too.
void FinishDump(DumpReader& reader);
