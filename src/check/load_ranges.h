// The address ranges a file loads, merged as they are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

// Disjoint ranges, each from its first to its last address; touching ones
// are joined. The newest range stays open outside the map while the next
// records continue it, as they do in the usual file. The map's size is
// bounded, so that no file can make the check take much memory: a range
// that would pass the bound is counted instead.
struct LoadRanges {
  std::map<std::uint32_t, std::uint32_t> lastOfFirst;  // first address -> last address
  bool hasOpen = false;
  std::uint32_t openFirst = 0;
  std::uint32_t openLast = 0;
  std::uint64_t notKept = 0;
};

inline constexpr std::size_t RangesKept = 16384;

// The open range joins the others.
void CloseOpenRange(LoadRanges& ranges);

// Adds the `count` addresses from `first` (count > 0, first + count - 1 within 32 bits).
inline void AddLoadRange(LoadRanges& ranges, std::uint32_t first, std::uint32_t count) {
  if (ranges.hasOpen && first == ranges.openLast + std::uint64_t{1}) {
    ranges.openLast = first + (count - 1);
    return;
  }
  CloseOpenRange(ranges);
  ranges.hasOpen = true;
  ranges.openFirst = first;
  ranges.openLast = first + (count - 1);
}
