// The copying of whole data pairs into KIT text, the bulk of a conversion.
#pragma once

#include <cstddef>

// Writes `count` pairs from `in` ("AABB...") to `out` as "AA BB ... ", each
// pair followed by its blank: 3 * count bytes.
void SpreadPairs(const char* in, std::size_t count, char* out);
