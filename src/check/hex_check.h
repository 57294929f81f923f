// The checks of a HEX file as an Intel HEX file proper: start mark, hex
// digits, byte count against the line's length, checksum, record type and
// the end record. They run beside the conversion, on the lines it reads,
// and only look: the KIT bytes never depend on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/load_ranges.h"

// A defect makes the file unfit for a loader; a warning is sound Intel HEX
// that the conversion turns into something the kit may not expect.
struct CheckFinding {
  std::uint64_t line = 0;
  bool defect = false;
  std::string text;
};

// Only the first findings are kept with their text; the rest are counted.
inline constexpr std::size_t FindingsKept = 20;

// A start address record: type 03 (CS:IP) or 05 (EIP).
struct StartAddress {
  int type = 0;  // 0: none
  std::uint32_t value = 0;
};

struct HexCheckState {
  bool checksOn = true;
  std::uint64_t lineNumber = 0;  // lines read so far
  std::uint64_t records = 0;     // sound records up to the end record
  std::uint64_t dataBytes = 0;   // of the sound data records among them
  std::uint64_t defects = 0;
  std::uint64_t warnings = 0;
  std::vector<CheckFinding> findings;  // the first FindingsKept, in line order
  unsigned typesSeen = 0;              // bit n: a sound record of type n (0-5)
  LoadRanges ranges;                   // with the 02/04 records applied
  StartAddress start;
  std::uint32_t addressBase = 0;  // from the last 02 or 04 record
  bool segmented = true;          // no 04 record yet: offsets wrap after FFFF
  std::uint64_t endLine = 0;      // the end record's line; 0 before it
  std::uint64_t stopLine = 0;     // where the conversion stops: byte count 00
  bool stopIsEndRecord = false;
  bool pastStopFound = false;
};

extern HexCheckState HexCheck;

// Off, the conversion runs exactly as it would without the checks; for the
// tests that show the KIT bytes do not depend on them.
void SetHexChecks(bool on);
bool HexChecksOn();

// A fresh check, before the first line of a file.
void StartHexCheck();
// One line as the line reader gives it, without its line end.
void CheckHexLine(std::string_view line);
// After the last line: what only the end can tell.
void FinishHexCheck();
// The rest of the file could not be read: the message of the error.
void NoteUnreadRest(std::string_view message);
