// A kit's memory as address ranges: "8000-9FFF,A000-A7FF", hex addresses,
// each range from its first address to its last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AddressRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

// The ranges of `text`; a problem (for a message) when it holds anything
// else, empty when it is sound.
std::string ReadAddressRanges(std::string_view text, std::vector<AddressRange>& ranges);
// "8000-9FFF,A000-A7FF": at least four digits an address, upper case.
std::string AddressRangesText(const std::vector<AddressRange>& ranges);
