#include "check/load_ranges.h"

#include <algorithm>
#include <iterator>

namespace {
using RangeMap = std::map<std::uint32_t, std::uint32_t>;
constexpr std::uint64_t NoAddress = std::numeric_limits<std::uint64_t>::max();

// Joins `range` with those after it that it now reaches or touches.
void JoinFollowing(RangeMap& map, RangeMap::iterator range) {
  for (auto next = std::next(range); next != map.end() && next->first <= range->second + std::uint64_t{1};
       next = map.erase(next))
    if (next->second > range->second) range->second = next->second;
}

// Kept data that may join ranges not kept, or come where the next of them
// would be counted.
bool ReachesNotKept(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  return ranges.notKeptRising ? last + std::uint64_t{1} >= ranges.lowestNotKept
                              : first <= ranges.highestNotKept + std::uint64_t{1};
}

// False when the range would pass the bound.
bool InsertRange(LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  RangeMap& map = ranges.lastOfFirst;
  // The range that begins at or before `first`, when it reaches it.
  auto range = map.upper_bound(first);
  if (range != map.begin() && std::prev(range)->second + std::uint64_t{1} >= first) {
    --range;
    if (last > range->second) range->second = last;
  } else if (map.size() < RangesKept) {
    range = map.emplace_hint(range, first, last);
  } else {
    return false;
  }
  JoinFollowing(map, range);
  if (ranges.notKept > 0 && ReachesNotKept(ranges, first, last)) ranges.countExact = false;
  return true;
}

// Whether a range past the bound comes beyond all the ranges before it, in
// the order they have come so far: rising, or falling.
bool Beyond(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  return ranges.notKeptRising ? first > ranges.highestNotKept + std::uint64_t{1}
                              : last + std::uint64_t{1} < ranges.lowestNotKept;
}

bool Touches(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  return ranges.notKeptRising ? first == ranges.highestNotKept + std::uint64_t{1}
                              : last + std::uint64_t{1} == ranges.lowestNotKept;
}

// A range past the bound: counted while each comes beyond all the data
// before it, in rising or in falling order.
void CountNotKept(LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  if (ranges.notKept++ == 0) {
    const RangeMap& map = ranges.lastOfFirst;
    ranges.notKeptRising = map.empty() || first > map.rbegin()->second + std::uint64_t{1};
    ranges.countExact = ranges.notKeptRising || last + std::uint64_t{1} < map.begin()->first;
    ranges.notKeptCounted = 1;
    ranges.lowestNotKept = first;
    ranges.highestNotKept = last;
    return;
  }
  if (Beyond(ranges, first, last))
    ++ranges.notKeptCounted;
  else if (!Touches(ranges, first, last))
    ranges.countExact = false;  // among or over data not kept: how they join is not known
  ranges.lowestNotKept = std::min(ranges.lowestNotKept, first);
  ranges.highestNotKept = std::max(ranges.highestNotKept, last);
}

// The run is kept for naming its lines, unless it overlaps a kept run (whose
// lines are the earlier ones there) or the bound is reached.
void KeepRun(LoadRanges& ranges, std::uint32_t first, const LoadRun& run) {
  auto& runs = ranges.runs;
  if (runs.size() >= RangesKept) return;
  const auto next = runs.upper_bound(first);
  if (next != runs.end() && next->first <= run.last) return;
  if (next != runs.begin() && std::prev(next)->second.last >= first) return;
  runs.emplace_hint(next, first, run);
}

std::uint64_t LineOf(const LoadRanges& ranges, std::uint32_t address) {
  const auto next = ranges.runs.upper_bound(address);
  if (next == ranges.runs.begin()) return 0;
  const auto& [first, run] = *std::prev(next);
  if (run.last < address) return 0;
  return std::min(run.firstLine + (address - first) / run.stride, run.lastLine);
}

LoadOverlap FindOverlap(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  const RangeMap& map = ranges.lastOfFirst;
  auto range = map.upper_bound(first);
  std::uint32_t start = first;
  if (range != map.begin() && std::prev(range)->second >= first)
    --range;
  else if (range != map.end() && range->first <= last)
    start = range->first;
  else
    return {};
  return {true, start, std::min(last, range->second), LineOf(ranges, start)};
}

// The first kept address above `last`.
std::uint64_t NextKeptAddressAbove(const LoadRanges& ranges, std::uint32_t last) {
  if (last == std::numeric_limits<std::uint32_t>::max()) return NoAddress;
  const std::uint32_t above = last + 1;
  const RangeMap& map = ranges.lastOfFirst;
  const auto range = map.upper_bound(above);
  if (range != map.begin() && std::prev(range)->second >= above) return above;
  return range == map.end() ? NoAddress : range->first;
}
}  // namespace

void CloseOpenRange(LoadRanges& ranges) {
  if (!ranges.hasOpen) return;
  ranges.hasOpen = false;
  ranges.nextKeptFirst = NoAddress;
  ranges.lowest = ranges.any ? std::min(ranges.lowest, ranges.openFirst) : ranges.openFirst;
  ranges.highest = ranges.any ? std::max(ranges.highest, ranges.openLast) : ranges.openLast;
  ranges.any = true;
  ranges.openRun.last = ranges.openLast;
  ranges.openRun.lastLine = ranges.openLastLine;
  KeepRun(ranges, ranges.openFirst, ranges.openRun);
  if (!InsertRange(ranges, ranges.openFirst, ranges.openLast))
    CountNotKept(ranges, ranges.openFirst, ranges.openLast);
}

bool StartLoadRun(LoadRanges& ranges, std::uint32_t first, std::uint32_t count, std::uint64_t line) {
  CloseOpenRange(ranges);
  const std::uint32_t last = first + (count - 1);
  ranges.overlap = FindOverlap(ranges, first, last);
  ranges.hasOpen = true;
  ranges.openFirst = first;
  ranges.openLast = last;
  ranges.openLastLine = line;
  ranges.openRun = {last, line, count, line};
  ranges.openContinues = true;
  ranges.nextKeptFirst = NextKeptAddressAbove(ranges, last);
  return ranges.overlap.found;
}

bool OverlapAbove(LoadRanges& ranges, std::uint32_t first) {
  ranges.overlap = FindOverlap(ranges, first, ranges.openLast);
  ranges.nextKeptFirst = NextKeptAddressAbove(ranges, ranges.openLast);
  return ranges.overlap.found;
}

bool ExtendLoadRun(LoadRanges& ranges, std::uint32_t first, std::uint32_t records, std::uint32_t stride,
                   std::uint32_t last, std::uint64_t firstLine) {
  const bool continues = ranges.hasOpen && ranges.openContinues && ranges.openRun.stride == stride &&
                         first == ranges.openLast + std::uint64_t{1} && firstLine == ranges.openLastLine + 1;
  if (!continues || last >= ranges.nextKeptFirst) return false;
  ranges.openLast = last;
  ranges.openLastLine = firstLine + (records - 1);
  // Only the last record can differ from the stride.
  ranges.openContinues = last - first + std::uint64_t{1} == std::uint64_t{records} * stride;
  return true;
}

RangeCount CountLoadRanges(const LoadRanges& ranges) {
  if (ranges.countExact)
    return {ranges.lastOfFirst.size() + (ranges.notKept > 0 ? ranges.notKeptCounted : 0), true};
  std::uint64_t sure = 0;
  for (const auto& [first, last] : ranges.lastOfFirst)
    if (RangeIsSure(ranges, first, last)) ++sure;
  return {sure, false};
}

bool RangeIsSure(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last) {
  return ranges.countExact || last + std::uint64_t{1} < ranges.lowestNotKept ||
         first > ranges.highestNotKept + std::uint64_t{1};
}
