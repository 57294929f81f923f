#include "receive/memory_image.h"

#include <cstddef>

bool PutImageByte(MemoryImage& image, std::uint32_t address, std::uint8_t value) {
  // Creates the page on first use; ImageByteAt uses find instead, so looking up an address adds
  // nothing.
  ImagePage& page = image.pages[address / ImagePageSize];
  const std::size_t offset = address % ImagePageSize;
  const bool held = page.present.test(offset);
  page.bytes[offset] = value;
  page.present.set(offset);
  if (!held) ++image.byteCount;
  return held;
}

bool ImageByteAt(const MemoryImage& image, std::uint32_t address, std::uint8_t& value) {
  const auto found = image.pages.find(address / ImagePageSize);
  if (found == image.pages.end()) return false;
  const std::size_t offset = address % ImagePageSize;
  if (!found->second.present.test(offset)) return false;
  value = found->second.bytes[offset];
  return true;
}

std::vector<AddressRange> ImageRanges(const MemoryImage& image) {
  std::vector<AddressRange> ranges;
  for (const auto& [number, page] : image.pages) {
    for (std::uint32_t offset = 0; offset < ImagePageSize; ++offset) {
      if (!page.present.test(offset)) continue;
      const std::uint32_t address = number * ImagePageSize + offset;
      // The map yields pages in ascending order, so comparing with the last range is enough, even
      // across pages: 00FF and 0100 become one run.
      if (!ranges.empty() && ranges.back().last + std::uint64_t{1} == address)
        ranges.back().last = address;
      else
        ranges.push_back({address, address});
    }
  }
  return ranges;
}

std::vector<AddressRange> MissingRanges(const MemoryImage& image, const AddressRange& range) {
  std::vector<AddressRange> missing;
  std::uint64_t next = range.first;  // the lowest address not yet looked at
  for (const AddressRange& held : ImageRanges(image)) {
    if (held.first > range.last) break;
    if (held.last < next) continue;
    if (held.first > next) missing.push_back({static_cast<std::uint32_t>(next), held.first - 1});
    next = held.last + std::uint64_t{1};
  }
  if (next <= range.last) missing.push_back({static_cast<std::uint32_t>(next), range.last});
  return missing;
}
