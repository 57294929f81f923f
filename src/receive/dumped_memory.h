// The memory a dump fills, byte by byte as the kit gives them. Only the
// addresses asked for are kept, and a dump that gives more bytes than any
// kit's memory holds is stopped there, so that a kit that never stops
// takes no more room than a large memory. What was left out, given twice,
// or given two different bytes is counted, with the first of each.
#pragma once

#include <cstdint>
#include <vector>

#include "receive/memory_image.h"

// The most data bytes one dump may give, well above any kit's memory.
inline constexpr std::uint64_t DumpBytesMost = 16 * 1024 * 1024;
inline constexpr std::size_t ConflictsKept = 20;
inline constexpr std::size_t RunsKept = 4;

// Addresses counted with the first few runs they make, in the order they came.
struct AddressTally {
  std::uint64_t bytes = 0;
  std::vector<AddressRange> runs;  // the first RunsKept
  std::uint64_t moreRuns = 0;      // begun after those
  std::uint32_t last = 0;          // the address counted last
};

// An address the dump gave one byte, then another.
struct ByteConflict {
  std::uint32_t address = 0;
  std::uint8_t earlier = 0;
  std::uint8_t later = 0;
};

struct DumpedMemory {
  MemoryImage image;
  std::vector<AddressRange> kept;  // the addresses kept, lowest first, apart; none: every address
  std::uint64_t givenBytes = 0;
  std::uint64_t replacedBytes = 0;      // addresses given twice; the later byte holds
  std::uint64_t conflictCount = 0;      // of those, given two different bytes
  std::vector<ByteConflict> conflicts;  // the first ConflictsKept
  AddressTally outside;                 // bytes given at addresses not kept
};

// Takes the byte the dump gave at `address`; false, taking nothing, once
// DumpBytesMost bytes have been given.
bool TakeDumpedByte(DumpedMemory& memory, std::uint32_t address, std::uint8_t value);
