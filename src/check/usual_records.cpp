/*
 * Takes a stretch of usual records into HexCheck with as few steps as it can. The first record
 * goes alone, opening or continuing the load run; the rest are then added in one step or, where
 * something may have to be noted, one by one. The counters end the same either way.
 */
#include "check/usual_records.h"

namespace {
// The records after the first at once, where nothing is to be noted of
// them: they continue its load run and stay inside the kit's memory.
bool TakeRestAtOnce(const UsualStretch& stretch) {
  const std::uint32_t rest = stretch.records - 1;
  const std::uint32_t firstOffset = stretch.firstOffset + std::uint32_t{stretch.stride};
  // Four records from 0100h, stride 16, the last of 8 bytes: the rest run from 0110h to 0110h + 2
  // * 16 + 8 - 1 = 0137h.
  const std::uint32_t lastAddress =
      firstOffset + (rest - 1) * std::uint32_t{stretch.stride} + stretch.lastCount - 1;
  const KitMemory& memory = HexCheck.memory;
  // Asked before ExtendLoadRun, which changes the ranges: a false answer must leave nothing added,
  // as the caller then takes these records again.
  if (!memory.ranges.empty() && OutsideKitMemory(memory, firstOffset, lastAddress).found) return false;
  if (!ExtendLoadRun(HexCheck.ranges, HexCheck.addressBase + firstOffset, rest, stretch.stride,
                     HexCheck.addressBase + lastAddress, HexCheck.lineNumber + 1))
    return false;
  HexCheck.lineNumber += rest;
  HexCheck.records += rest;
  HexCheck.kitLines += rest;
  HexCheck.soundKitLines += rest;
  HexCheck.dataBytes += std::uint64_t{rest - 1} * stretch.stride + stretch.lastCount;
  return true;
}
}  // namespace

void TakeUsualStretch(const UsualStretch& stretch) {
  if (!HexCheck.checksOn || stretch.records == 0) return;
  const auto countOf = [&](std::uint32_t record) {
    return record + 1 == stretch.records ? stretch.lastCount : stretch.stride;
  };
  // The line number moves first, because TakeUsualRecord files the data under it.
  ++HexCheck.lineNumber;
  TakeUsualRecord(stretch.firstOffset, countOf(0));
  if (stretch.records == 1 || TakeRestAtOnce(stretch)) return;
  for (std::uint32_t record = 1; record < stretch.records; ++record) {
    ++HexCheck.lineNumber;
    TakeUsualRecord(static_cast<std::uint16_t>(stretch.firstOffset + record * stretch.stride),
                    countOf(record));
  }
}
