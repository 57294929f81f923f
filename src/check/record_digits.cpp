// Hex digits read sixteen at a time where the processor allows: a record
// line is almost all digits, and the checks read every one of them in the
// conversion's own pass.
#include "check/record_digits.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr std::array<std::int8_t, 256> DigitTable = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int digit = 0; digit < 10; ++digit)
    table[static_cast<std::size_t>('0' + digit)] = static_cast<std::int8_t>(digit);
  for (int letter = 0; letter < 6; ++letter) {
    table[static_cast<std::size_t>('A' + letter)] = static_cast<std::int8_t>(10 + letter);
    table[static_cast<std::size_t>('a' + letter)] = static_cast<std::int8_t>(10 + letter);
  }
  return table;
}();

// One digit at a time: short lines, and lines with an odd number of digits.
RecordDigits ReadDigitsOneByOne(std::string_view line) {
  RecordDigits digits;
  unsigned sum = 0;
  std::size_t position = 1;
  for (; position + 1 < line.size(); position += 2) {
    const int high = HexDigitOf(line[position]);
    const int low = HexDigitOf(line[position + 1]);
    if (high < 0 || low < 0) return digits;
    sum += static_cast<unsigned>(high * 16 + low);
  }
  if (position < line.size() && HexDigitOf(line[position]) < 0) return digits;
  digits.allHex = true;
  digits.byteSum = static_cast<std::uint8_t>(sum);
  return digits;
}

#if defined(__SSE2__)
// Sixteen characters: which are hex digits, and their eight bytes as
// 16-bit lanes (little-endian: the first digit of each pair is the low byte).
struct DigitBlock {
  __m128i valid;
  __m128i bytes;
};

[[gnu::always_inline]] inline DigitBlock ReadDigitBlock(__m128i characters) {
  const __m128i digit = _mm_sub_epi8(characters, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(characters, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  const __m128i value = _mm_or_si128(_mm_and_si128(isDigit, digit),
                                     _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  const __m128i high = _mm_slli_epi16(_mm_and_si128(value, _mm_set1_epi16(0x00FF)), 4);
  return {_mm_or_si128(isDigit, isLetter), _mm_add_epi16(high, _mm_srli_epi16(value, 8))};
}

// 16 zero bytes, then 16 of FFh: the 16 bytes from offset r keep the last r
// characters of a block and turn the others into "0", which adds nothing.
constexpr std::array<std::uint8_t, 32> TailMask = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// What one pass over the digits of a line gives.
struct LineBlocks {
  bool allHex;
  std::uint8_t byteSum;
  std::uint8_t count, addressHigh, addressLow, type;  // the first four bytes
};

// The first four bytes, from the 16-bit lanes of the first block.
[[gnu::always_inline]] inline void TakeFirstBytes(__m128i bytes, LineBlocks& blocks) {
  blocks.count = static_cast<std::uint8_t>(_mm_extract_epi16(bytes, 0));
  blocks.addressHigh = static_cast<std::uint8_t>(_mm_extract_epi16(bytes, 1));
  blocks.addressLow = static_cast<std::uint8_t>(_mm_extract_epi16(bytes, 2));
  blocks.type = static_cast<std::uint8_t>(_mm_extract_epi16(bytes, 3));
}

// Whole blocks from character 2, then the last sixteen characters with
// those already read masked off. For a line of an odd length of 17 or more.
[[gnu::always_inline]] inline void ReadLineBlocks(std::string_view line, LineBlocks& blocks) {
  const char* data = line.data();
  const std::size_t size = line.size();
  const DigitBlock first = ReadDigitBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 1)));
  __m128i valid = first.valid;
  __m128i sums = first.bytes;
  std::size_t position = 17;
  for (; position + 16 <= size; position += 16) {
    const DigitBlock block =
        ReadDigitBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + position)));
    valid = _mm_and_si128(valid, block.valid);
    sums = _mm_add_epi16(sums, block.bytes);  // lanes may wrap: only the sum modulo 256 counts
  }
  if (const std::size_t rest = size - position; rest > 0) {
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(TailMask.data() + rest));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + size - 16));
    const __m128i characters =
        _mm_or_si128(_mm_and_si128(keep, last), _mm_andnot_si128(keep, _mm_set1_epi8('0')));
    const DigitBlock block = ReadDigitBlock(characters);
    valid = _mm_and_si128(valid, block.valid);
    sums = _mm_add_epi16(sums, block.bytes);
  }
  const __m128i lowBytes = _mm_sad_epu8(_mm_and_si128(sums, _mm_set1_epi16(0x00FF)), _mm_setzero_si128());
  blocks.allHex = _mm_movemask_epi8(valid) == 0xFFFF;
  blocks.byteSum = static_cast<std::uint8_t>(_mm_cvtsi128_si32(lowBytes) + _mm_extract_epi16(lowBytes, 4));
  TakeFirstBytes(first.bytes, blocks);
}

RecordDigits ReadDigitsInBlocks(std::string_view line) {
  LineBlocks blocks;
  ReadLineBlocks(line, blocks);
  RecordDigits digits;
  digits.allHex = blocks.allHex;
  digits.byteSum = blocks.byteSum;
  return digits;
}
#endif

}  // namespace

int HexDigitOf(char character) { return DigitTable[static_cast<unsigned char>(character)]; }

RecordDigits ReadRecordDigits(std::string_view line) {
#if defined(__SSE2__)
  if (line.size() >= 17 && line.size() % 2 == 1) return ReadDigitsInBlocks(line);
#endif
  return ReadDigitsOneByOne(line);
}

bool ReadSoundRecord(std::string_view line, SoundRecord& record) {
  if (line.size() < 17 || line.size() % 2 == 0 || line[0] != ':') return false;
#if defined(__SSE2__)
  LineBlocks blocks;
  ReadLineBlocks(line, blocks);
  record.count = blocks.count;
  record.offset = static_cast<std::uint16_t>(blocks.addressHigh << 8 | blocks.addressLow);
  record.type = blocks.type;
  return blocks.allHex && blocks.byteSum == 0 && line.size() == 11 + 2 * std::size_t{record.count};
#else
  const RecordDigits digits = ReadDigitsOneByOne(line);
  if (!digits.allHex) return false;
  record.count = ByteAt(line, 1);
  record.offset = static_cast<std::uint16_t>(ByteAt(line, 3) << 8 | ByteAt(line, 5));
  record.type = ByteAt(line, 7);
  return digits.byteSum == 0 && line.size() == 11 + 2 * std::size_t{record.count};
#endif
}

std::size_t FirstNonHexColumn(std::string_view line) {
  for (std::size_t position = 1; position < line.size(); ++position)
    if (HexDigitOf(line[position]) < 0) return position + 1;
  return 0;
}
