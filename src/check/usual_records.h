// The usual line of a HEX file, a sound data record before the end of the
// data that stays inside its segment, as the checks take it: one at a time,
// or a stretch of them at once for lines read ahead.
#pragma once

#include <cstdint>

#include "check/check_state.h"
#include "check/record_types.h"

// Whether the conversion still turns lines into KIT lines: it has met
// neither byte count 00 nor a line that stops the run.
inline bool ConversionStillReads() {
  return HexCheck.stopLine == 0 && HexCheck.runStop.line == 0 && HexCheck.negativeCountLine == 0;
}

// Whether a sound data record inside its segment, as the next line, is now
// a usual record: the data has not ended.
inline bool UsualRecordsTaken() { return HexCheck.endLine == 0 && ConversionStillReads(); }

// The usual record of `count` bytes at `offset`, on line HexCheck.lineNumber.
// Inline: it is most of the checks' work on the usual line.
inline void TakeUsualRecord(std::uint16_t offset, std::uint8_t count) {
  ++HexCheck.records;
  ++HexCheck.kitLines;
  ++HexCheck.soundKitLines;
  HexCheck.typesSeen |= 1;
  HexCheck.dataBytes += count;
  if (!HexCheck.memory.ranges.empty()) NoteKitData(offset, count);
  if (AddLoadRange(HexCheck.ranges, HexCheck.addressBase + offset, count, HexCheck.lineNumber))
    NoteOverlap(HexCheck.ranges.overlap);
}

// Usual records on consecutive lines, each beginning where the one before
// ends, all but the last of `stride` bytes.
struct UsualStretch {
  std::uint16_t firstOffset = 0;
  std::uint8_t stride = 0;
  std::uint8_t lastCount = 0;
  std::uint32_t records = 0;
};

// The records of `stretch` as the next lines, while UsualRecordsTaken():
// the checks end as they would after taking each with TakeUsualRecord.
// Nothing while the checks are off.
void TakeUsualStretch(const UsualStretch& stretch);
