/*
 * Turns the text of --memory into rising, joined ranges and finds the part of a stretch of data
 * that lies outside them. Parsing ends by joining ranges that touch or overlap, and the search
 * relies on that order: a binary search then finds the one range that can hold an address. Last
 * addresses are inclusive, so the address after one is computed in 64 bits.
 */
#include "check/kit_memory.h"

#include <algorithm>
#include <utility>

#include "check/check_findings.h"

namespace {
constexpr std::size_t MostDigits = 8;

bool ReadAddress(std::string_view text, std::uint32_t& value) {
  // Eight hex digits fill 32 bits exactly, so the shift below never drops a digit.
  if (text.empty() || text.size() > MostDigits) return false;
  value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return true;
}

bool ReadRange(std::string_view text, AddressRange& range) {
  const std::size_t dash = text.find('-');
  return dash != std::string_view::npos && ReadAddress(text.substr(0, dash), range.first) &&
         ReadAddress(text.substr(dash + 1), range.last) && range.first <= range.last;
}

void JoinTouching(std::vector<AddressRange>& ranges) {
  std::sort(ranges.begin(), ranges.end(), [](auto a, auto b) { return a.first < b.first; });
  std::vector<AddressRange> joined;
  for (const AddressRange& range : ranges) {
    // In 32 bits, FFFFFFFF + 1 would wrap to 0. 8000-9FFF and A000-A7FF touch here and become
    // 8000-A7FF.
    if (!joined.empty() && range.first <= joined.back().last + std::uint64_t{1})
      joined.back().last = std::max(joined.back().last, range.last);
    else
      joined.push_back(range);
  }
  ranges = std::move(joined);
}

std::string MemoryText(const std::vector<AddressRange>& ranges) {
  // Needs at least one range; the last one ends highest, so it sets the width for the whole text.
  const int digits = ranges.back().last > 0xFFFF ? 8 : 4;
  std::string text;
  for (const AddressRange& range : ranges)
    text += (text.empty() ? "" : ",") + HexText(range.first, digits) + "-" + HexText(range.last, digits);
  return text;
}

// The range holding `address`, or end.
auto RangeHolding(const std::vector<AddressRange>& ranges, std::uint32_t address) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), address,
                       [](std::uint32_t value, const AddressRange& range) { return value < range.first; });
  if (after == ranges.begin() || std::prev(after)->last < address) return ranges.end();
  return std::prev(after);
}
}  // namespace

std::string ReadKitMemory(std::string_view text, KitMemory& memory) {
  std::vector<AddressRange> ranges;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    AddressRange range;
    // Without a comma this takes the whole rest. A trailing comma leaves an empty piece, which is
    // refused, and `memory` stays unchanged on failure.
    if (!ReadRange(rest.substr(0, comma), range))
      return "--memory takes ranges such as 8000-9FFF,A000-A7FF, not '" + std::string(text) + "'";
    ranges.push_back(range);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  JoinTouching(ranges);
  memory = {ranges, MemoryText(ranges)};
  return "";
}

OutsidePart OutsideKitMemory(const KitMemory& memory, std::uint32_t first, std::uint32_t last) {
  const auto& ranges = memory.ranges;
  if (ranges.empty()) return {};
  std::uint64_t low = first;
  // Moves `low` up past the memory that holds the start of the data. With memory
  // 8000-8FFF,A000-AFFF and data 8F00-B0FF, `low` becomes 9000 and the result is 9000-B0FF, the
  // inner range included.
  for (auto range = RangeHolding(ranges, first); range != ranges.end() && low <= last; ++range) {
    if (range->first > low) break;
    low = range->last + std::uint64_t{1};
  }
  if (low > last) return {};
  std::uint32_t high = last;
  for (auto range = RangeHolding(ranges, last); range != ranges.end(); range = RangeHolding(ranges, high)) {
    high = range->first - 1;  // low lies outside, so high stays above it
    if (high < low) break;
  }
  return {true, {static_cast<std::uint32_t>(low), high}};
}
