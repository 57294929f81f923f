// What the checks of one file have found so far: the state every part of
// the checks reads and adds to, from the first line to the summary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/kit_memory.h"
#include "check/load_ranges.h"

// A defect makes the file unfit for a loader; a warning is sound Intel HEX
// that the conversion turns into something the kit may not expect.
struct CheckFinding {
  std::uint64_t line = 0;
  bool defect = false;
  std::string text;
  std::size_t column = 0;  // of the character at fault; 0 when the finding names none
};

// Only the first findings are kept with their text; the rest are counted.
inline constexpr std::size_t FindingsKept = 20;
inline constexpr std::size_t NoFinding = static_cast<std::size_t>(-1);

// A start address record: type 03 (CS:IP) or 05 (EIP).
struct StartAddress {
  int type = 0;  // 0: none
  std::uint32_t value = 0;
};

// A finding about addresses that the next record may carry on: its text is
// then rewritten for the whole stretch, still at its first line.
struct AddressFinding {
  std::size_t kept = NoFinding;  // its place among the findings, if kept
  bool open = false;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint64_t earlierLine = 0;
  std::uint64_t lastLine = 0;  // of the record that last added to it
};

// The line on which the conversion stops with a run-time stop, and why.
struct ConversionStop {
  std::uint64_t line = 0;  // 0: the conversion does not stop so
  std::string cause;       // the first defect of that line
};

struct HexCheckState {
  bool checksOn = true;
  KitMemory memory;                 // --memory; kept from file to file
  std::uint64_t lineNumber = 0;     // lines read so far
  std::uint64_t records = 0;        // sound records up to the end record
  std::uint64_t dataBytes = 0;      // of the sound data records among them
  std::uint64_t kitLines = 0;       // lines the conversion turns into KIT lines
  std::uint64_t soundKitLines = 0;  // sound records among them
  std::uint64_t defects = 0;
  std::uint64_t warnings = 0;
  std::vector<CheckFinding> findings;  // the first FindingsKept, in line order
  std::uint64_t lineDefectLine = 0;    // the last line with a defect, and its first
  std::string lineDefect;
  unsigned typesSeen = 0;  // bit n: a sound record of type n (0-5)
  LoadRanges ranges;       // with the 02/04 records applied
  StartAddress start;
  std::uint32_t addressBase = 0;  // from the last 02 or 04 record
  bool segmented = true;          // no 04 record yet: offsets wrap after FFFF
  std::uint64_t endLine = 0;      // the end record's line; 0 before it
  std::uint64_t stopLine = 0;     // where the conversion stops: byte count 00
  bool stopIsEndRecord = false;
  bool pastStopFound = false;
  ConversionStop runStop;               // where it stops on a line it cannot read
  std::uint64_t negativeCountLine = 0;  // a byte count below 0: the next line stops the run
  std::uint64_t trailingBlankLines = 0;
  std::size_t trailingBlankFinding = NoFinding;
  AddressFinding overlap;
  AddressFinding outside;           // data outside the kit's memory
  std::uint64_t outsideMemory = 0;  // KIT lines with data there
};

extern HexCheckState HexCheck;
