/*
 * Takes a dump's bytes one at a time, counting each against the limit before asking whether its
 * address is wanted. Unwanted bytes are only tallied as runs of addresses; wanted ones go into the
 * image, after a look at what was there.
 */
#include "receive/dumped_memory.h"

#include <algorithm>

namespace {

bool IsKept(const std::vector<AddressRange>& kept, std::uint32_t address) {
  if (kept.empty()) return true;
  // With 8000-80FF and 9000-90FF kept, 8100 finds 9000 as the next range, steps back to 8000-80FF
  // and lies past its end. This needs `kept` sorted and without overlaps.
  const auto after =
      std::upper_bound(kept.begin(), kept.end(), address,
                       [](std::uint32_t value, const AddressRange& range) { return value < range.first; });
  return after != kept.begin() && address <= std::prev(after)->last;
}

void Tally(AddressTally& tally, std::uint32_t address) {
  // Added in 64 bits, so 00000000 after FFFFFFFF begins a new run.
  const bool follows = tally.bytes > 0 && tally.last + std::uint64_t{1} == address;
  ++tally.bytes;
  tally.last = address;
  // Once a run went unlisted, the last listed one is no longer the current one and must not grow.
  if (follows && tally.moreRuns == 0)
    tally.runs.back().last = address;
  else if (follows)
    return;
  else if (tally.runs.size() < RunsKept)
    tally.runs.push_back({address, address});
  else
    ++tally.moreRuns;
}

void NoteReplaced(DumpedMemory& memory, std::uint32_t address, std::uint8_t earlier, std::uint8_t later) {
  ++memory.replacedBytes;
  if (earlier == later) return;
  if (++memory.conflictCount <= ConflictsKept) memory.conflicts.push_back({address, earlier, later});
}

}  // namespace

bool TakeDumpedByte(DumpedMemory& memory, std::uint32_t address, std::uint8_t value) {
  if (memory.givenBytes == DumpBytesMost) return false;
  ++memory.givenBytes;
  if (!IsKept(memory.kept, address)) {
    Tally(memory.outside, address);
    return true;
  }
  std::uint8_t earlier = 0;
  if (ImageByteAt(memory.image, address, earlier)) NoteReplaced(memory, address, earlier, value);
  PutImageByte(memory.image, address, value);
  return true;
}
