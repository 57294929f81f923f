// The text that makes a kit dump its memory, and the range it is given.
#pragma once

#include <string>
#include <string_view>

#include "receive/memory_image.h"

// "8000-80FF": one to eight hex digits each, the first not above the last.
bool ReadAddressRange(std::string_view text, AddressRange& range);
// "8000-80FF", four digits at least.
std::string RangeText(const AddressRange& range);

// Whether the dump text asks for a range: {start} or {end} in it.
bool TakesRange(std::string_view dumpText);
// The dump text with {start} and {end} filled in, four digits at least.
std::string DumpTextFor(std::string_view dumpText, const AddressRange& range);
