// Whole data pairs spread into KIT text, many at a time: sixteen with vector
// shuffles where the processor has them, four in a machine word, the rest
// one by one. Storing byte by byte would also make the next copy of the text
// wait on those stores.
#include "convert/pair_spreading.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {
// Four pairs "AABBCCDD" as the twelve bytes "AA BB CC DD ", in two stores.
void SpreadFourPairs(const char* in, char* out) {
  std::uint64_t pairs;
  std::memcpy(&pairs, in, sizeof pairs);
  constexpr std::uint64_t Blank = ' ';
  const std::uint64_t first = (pairs & 0xFFFF) | Blank << 16 | (pairs & 0xFFFF0000) << 8 | Blank << 40 |
                              (pairs & 0xFFFF00000000) << 16;
  const auto last = static_cast<std::uint32_t>(Blank | (pairs >> 48) << 8 | Blank << 24);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + 8, &last, sizeof last);
}

#if defined(__x86_64__)
// Sixteen pairs, the data of the usual record, as 48 bytes in six vector
// operations: each output block picks its bytes from the input by a table
// (-1 gives a zero byte, where a blank is then put in).
[[gnu::target("ssse3")]] void SpreadSixteenPairs(const char* in, char* out) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
  const __m128i middle = _mm_alignr_epi8(high, low, 8);
  const __m128i firstPick = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
  const __m128i middlePick = _mm_setr_epi8(3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12, 13);
  const __m128i lastPick = _mm_setr_epi8(-1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12, 13, -1, 14, 15, -1);
  const __m128i firstBlanks = _mm_setr_epi8(0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0);
  const __m128i middleBlanks = _mm_setr_epi8(0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0);
  const __m128i lastBlanks = _mm_setr_epi8(' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ', 0, 0, ' ');
  auto* blocks = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(blocks, _mm_or_si128(_mm_shuffle_epi8(low, firstPick), firstBlanks));
  _mm_storeu_si128(blocks + 1, _mm_or_si128(_mm_shuffle_epi8(middle, middlePick), middleBlanks));
  _mm_storeu_si128(blocks + 2, _mm_or_si128(_mm_shuffle_epi8(high, lastPick), lastBlanks));
}

bool CanSpreadSixteenPairs() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}
#else
void SpreadSixteenPairs(const char*, char*) {}
bool CanSpreadSixteenPairs() { return false; }
#endif

}  // namespace

void SpreadPairs(const char* in, std::size_t count, char* out) {
  std::size_t pair = 0;
  if (CanSpreadSixteenPairs())
    for (; pair + 16 <= count; pair += 16, out += 48, in += 32) SpreadSixteenPairs(in, out);
  if constexpr (std::endian::native == std::endian::little)
    for (; pair + 4 <= count; pair += 4, out += 12, in += 8) SpreadFourPairs(in, out);
  for (; pair < count; ++pair, out += 3, in += 2) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = ' ';
  }
}
