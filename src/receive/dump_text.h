// The text that makes a kit dump its memory, and the range it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receive/memory_image.h"

// "8000-80FF": one to eight hex digits each, the first not above the last.
bool ReadAddressRange(std::string_view text, AddressRange& range);
// "8000-80FF", four digits at least.
std::string RangeText(const AddressRange& range);
// "8000-80FF 9000-9003": the first four of `ranges`, then how many more,
// counting `moreRanges` not in the list.
std::string RangeListText(const std::vector<AddressRange>& ranges, std::uint64_t moreRanges = 0);

// Whether the dump text asks for a range: {start} or {end} in it.
bool TakesRange(std::string_view dumpText);
// The dump text with {start} and {end} filled in, four digits at least.
std::string DumpTextFor(std::string_view dumpText, const AddressRange& range);
