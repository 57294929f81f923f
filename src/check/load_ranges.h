// The address ranges a file loads, merged as they are added, and the lines
// that loaded them, for naming the earlier line when data overlaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>

// Records of consecutive lines, each continuing the one before and all but
// the last of one byte count: the line of any address in it follows from
// that count.
struct LoadRun {
  std::uint32_t last = 0;
  std::uint64_t firstLine = 0;
  std::uint32_t stride = 0;  // the byte count of each record but the last
  std::uint64_t lastLine = 0;
};

// Data written where data was written before.
struct LoadOverlap {
  bool found = false;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint64_t earlierLine = 0;  // 0: a line no longer known
};

// Disjoint ranges, each from its first to its last address; touching ones
// are joined. The newest run stays open outside the maps while the next
// records continue it, as they do in the usual file. Both maps are bounded,
// so that no file can make the check take much memory: a range that would
// pass the bound is counted instead, exactly while such ranges come beyond
// all the others in rising (or falling) order, as tools write them.
struct LoadRanges {
  std::map<std::uint32_t, std::uint32_t> lastOfFirst;  // first address -> last address
  std::map<std::uint32_t, LoadRun> runs;               // first address -> its run; never overlapping
  bool hasOpen = false;
  std::uint32_t openFirst = 0;
  std::uint32_t openLast = 0;
  std::uint64_t openLastLine = 0;
  LoadRun openRun;
  bool openContinues = false;  // the open run's records all have its stride
  // The first kept address above the open run's start: data reaching it overlaps.
  std::uint64_t nextKeptFirst = std::numeric_limits<std::uint64_t>::max();
  bool any = false;
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
  std::uint64_t notKept = 0;         // ranges past the bound
  std::uint64_t notKeptCounted = 0;  // the ranges they make, while countExact
  bool countExact = true;            // the ranges not kept make exactly notKeptCounted ranges
  bool notKeptRising = true;         // they come in rising order; else falling
  std::uint32_t lowestNotKept = 0;   // of the data not kept
  std::uint32_t highestNotKept = 0;
  LoadOverlap overlap;  // the last one found
};

inline constexpr std::size_t RangesKept = 16384;

// The open range joins the others.
void CloseOpenRange(LoadRanges& ranges);

// The ranges the file loads, as far as known: the count is exact when
// `exact`, else a sure lower bound less one ("more than count").
struct RangeCount {
  std::uint64_t count = 0;
  bool exact = true;
};
RangeCount CountLoadRanges(const LoadRanges& ranges);
// Whether a kept range is surely one range of its own: clear of all the
// data that was not kept.
bool RangeIsSure(const LoadRanges& ranges, std::uint32_t first, std::uint32_t last);

// Starts a new open run at `first`; whether its first record overlaps.
bool StartLoadRun(LoadRanges& ranges, std::uint32_t first, std::uint32_t count, std::uint64_t line);
// Whether the open run's newest record overlaps kept data above it.
bool OverlapAbove(LoadRanges& ranges, std::uint32_t first);

// Adds at once `records` records from `first` on consecutive lines from
// `firstLine`, each beginning where the one before ends, all but the last
// of `stride` bytes, the last ending at `last`: as AddLoadRange would one by
// one, where they only continue the open run and none of them can reach
// kept data. False, with nothing added, otherwise.
bool ExtendLoadRun(LoadRanges& ranges, std::uint32_t first, std::uint32_t records, std::uint32_t stride,
                   std::uint32_t last, std::uint64_t firstLine);

// Adds the `count` addresses from `first` (count > 0, first + count - 1
// within 32 bits), written by `line`; returns whether they overlap earlier
// data that is still known, and puts where in `ranges.overlap`. Inline: the
// usual record only continues the open run.
[[gnu::always_inline]] inline bool AddLoadRange(LoadRanges& ranges, std::uint32_t first, std::uint32_t count,
                                                std::uint64_t line = 0) {
  const bool continues = ranges.hasOpen && ranges.openContinues &&
                         first == ranges.openLast + std::uint64_t{1} && line == ranges.openLastLine + 1;
  if (!continues) return StartLoadRun(ranges, first, count, line);
  ranges.openLast = first + (count - 1);
  ranges.openLastLine = line;
  ranges.openContinues = count == ranges.openRun.stride;
  return ranges.openLast >= ranges.nextKeptFirst && OverlapAbove(ranges, first);
}
