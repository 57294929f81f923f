// The address ranges a file loads, merged as they are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

// Disjoint ranges, each from its first to its last address; touching ones
// are joined. Their number is bounded, so that no file can make the check
// take much memory: a range that would pass the bound is counted instead.
struct LoadRanges {
  LoadRanges() = default;
  LoadRanges(const LoadRanges& other) : lastOfFirst(other.lastOfFirst), notKept(other.notKept) {}
  LoadRanges& operator=(const LoadRanges& other) {
    lastOfFirst = other.lastOfFirst;
    notKept = other.notKept;
    hasLatest = false;
    return *this;
  }

  std::map<std::uint32_t, std::uint32_t> lastOfFirst;  // first address -> last address
  // The range added to last, when hasLatest; a copied set starts without.
  std::map<std::uint32_t, std::uint32_t>::iterator latest;
  bool hasLatest = false;
  std::uint64_t notKept = 0;
};

inline constexpr std::size_t RangesKept = 16384;

// Adds the `count` addresses from `first` (count > 0, first + count - 1 within 32 bits).
void AddLoadRange(LoadRanges& ranges, std::uint32_t first, std::uint32_t count);
