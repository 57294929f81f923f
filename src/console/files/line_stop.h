// Finding where a line stops in a buffer: at LF, CR, NUL or the end mark
// 1Ah. Every line stop is below 1Bh, so a run of bytes without such a byte,
// the usual case, is passed many bytes at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

inline constexpr char EndOfFileMark = 0x1A;

constexpr bool IsLineStop(char c) { return c == '\n' || c == '\r' || c == '\0' || c == EndOfFileMark; }

namespace line_stop_detail {
inline constexpr std::uint64_t Ones = 0x0101010101010101;

// High bit set in each byte of `word` below `limit` (at most 80h). Only bytes
// above a flagged one can be flagged falsely, so the lowest flag is true.
constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint8_t limit) {
  return (word - Ones * limit) & ~word & (Ones << 7);
}

constexpr std::uint64_t LineStopBytes(std::uint64_t word) {
  return BytesBelow(word, 1) | BytesBelow(word ^ (Ones * '\n'), 1) | BytesBelow(word ^ (Ones * '\r'), 1) |
         BytesBelow(word ^ (Ones * EndOfFileMark), 1);
}
}  // namespace line_stop_detail

// The first line stop in [p, end), or end, eight bytes at a time, where the
// first byte in memory is the lowest of the word. The portable form, for
// processors without SSE2; the tests run it on every build.
inline const char* FindLineStopByWords(const char* p, const char* end) {
  using namespace line_stop_detail;
  if constexpr (std::endian::native != std::endian::little) return std::find_if(p, end, IsLineStop);
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (BytesBelow(word, 0x1B) == 0) continue;
    if (const std::uint64_t stops = LineStopBytes(word)) return p + std::countr_zero(stops) / 8;
  }
  return std::find_if(p, end, IsLineStop);
}

#if defined(__SSE2__)
// The first line stop in [p, end), or end, sixteen bytes at a time.
inline const char* FindLineStop(const char* p, const char* end) {
  const __m128i highestStop = _mm_set1_epi8(EndOfFileMark);
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, highestStop), block);
    for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(low)); candidates != 0;
         candidates &= candidates - 1) {
      const char* candidate = p + std::countr_zero(candidates);
      if (IsLineStop(*candidate)) return candidate;
    }
  }
  return std::find_if(p, end, IsLineStop);
}
#else
inline const char* FindLineStop(const char* p, const char* end) { return FindLineStopByWords(p, end); }
#endif
