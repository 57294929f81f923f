// The kit's memory as --memory gives it ("8000-9FFF,A000-A7FF"), and the
// part of a stretch of KIT data that lies outside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/address_range.h"

// Empty: no memory given, every address is the kit's.
struct KitMemory {
  std::vector<AddressRange> ranges;  // in rising order, joined where they touch
  std::string text;                  // as the messages name it
};

// Reads RANGES: FIRST-LAST in hex, 1 to 8 digits each, FIRST not above LAST,
// joined by commas. Returns the problem, empty when the text is sound.
std::string ReadKitMemory(std::string_view text, KitMemory& memory);

// The part of first..last outside the memory, from its first such address
// to its last; `found` false when it lies wholly inside.
struct OutsidePart {
  bool found = false;
  AddressRange range;
};
OutsidePart OutsideKitMemory(const KitMemory& memory, std::uint32_t first, std::uint32_t last);
