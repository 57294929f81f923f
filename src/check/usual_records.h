// The usual line of a HEX file, a sound data record before the end of the
// data that stays inside its segment, as the checks take it: one at a time,
// or a stretch of them at once for lines read ahead.
#pragma once

#include <cstdint>

// Whether the conversion still turns lines into KIT lines: it has met
// neither byte count 00 nor a line that stops the run.
bool ConversionStillReads();

// Whether a sound data record inside its segment, as the next line, is now
// a usual record: the data has not ended.
bool UsualRecordsTaken();

// The usual record of `count` bytes at `offset`, on line HexCheck.lineNumber.
void TakeUsualRecord(std::uint16_t offset, std::uint8_t count);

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
