#include "check/load_ranges.h"

#include <iterator>

namespace {
using RangeMap = std::map<std::uint32_t, std::uint32_t>;

// Joins `range` with those after it that it now reaches or touches.
void JoinFollowing(RangeMap& map, RangeMap::iterator range) {
  for (auto next = std::next(range); next != map.end() && next->first <= range->second + std::uint64_t{1};
       next = map.erase(next))
    if (next->second > range->second) range->second = next->second;
}

void InsertRange(LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  RangeMap& map = ranges.lastOfFirst;
  // The range that begins at or before `first`, when it reaches it.
  auto range = map.upper_bound(first);
  if (range != map.begin() && std::prev(range)->second + std::uint64_t{1} >= first) {
    --range;
    if (last > range->second) range->second = last;
  } else if (map.size() < RangesKept) {
    range = map.emplace_hint(range, first, last);
  } else {
    ++ranges.notKept;
    return;
  }
  JoinFollowing(map, range);
}
}  // namespace

void CloseOpenRange(LoadRanges& ranges) {
  if (!ranges.hasOpen) return;
  ranges.hasOpen = false;
  InsertRange(ranges, ranges.openFirst, ranges.openLast);
}
