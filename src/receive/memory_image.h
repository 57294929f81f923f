// The bytes of a memory as they were read back, address by address: kept
// in pages, so that a sparse 32-bit space takes room only where it holds
// something.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

#include "state/address_range.h"

inline constexpr std::uint32_t ImagePageSize = 256;

struct ImagePage {
  std::array<std::uint8_t, ImagePageSize> bytes{};
  std::bitset<ImagePageSize> present;
};

struct MemoryImage {
  std::map<std::uint32_t, ImagePage> pages;  // page number (address / 256) -> page
  std::uint64_t byteCount = 0;               // addresses that hold a byte
};

// Puts `value` at `address`; true when the address held a byte already,
// which the new one replaces.
bool PutImageByte(MemoryImage& image, std::uint32_t address, std::uint8_t value);
// False when the address holds no byte.
bool ImageByteAt(const MemoryImage& image, std::uint32_t address, std::uint8_t& value);
// The runs of addresses that hold bytes, lowest first; touching runs are one.
std::vector<AddressRange> ImageRanges(const MemoryImage& image);
// The runs of addresses in `range` that hold no byte, lowest first.
std::vector<AddressRange> MissingRanges(const MemoryImage& image, const AddressRange& range);
