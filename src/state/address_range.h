// A stretch of addresses, from its first to its last, both included: the
// kit's memory, a range dumped from it, the data a file loads.
#pragma once

#include <cstdint>

struct AddressRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};
