/*
 * Cuts fields out of a HEX line by position, through PieceOf, and decodes a pair of characters.
 * The pieces are views into the caller's line and must not outlive it.
 */
#include "convert/hex_record.h"

#include <algorithm>

#include "console/hex_text.h"
#include "console/stop/errors.h"

namespace {
constexpr std::uint16_t NoFirstDigitAddress = 0x3001;
constexpr std::uint16_t NoSecondDigitAddress = 0x3002;
}  // namespace

std::string_view PieceOf(std::string_view text, std::size_t position, std::size_t count) {
  if (position == 0) return {};
  // Past the end: an empty piece that still points into the line.
  const std::size_t start = std::min(position - 1, text.size());
  return {text.data() + start, std::min(count, text.size() - start)};
}

std::string_view LengthField(std::string_view hexLine) { return PieceOf(hexLine, 2, 2); }

std::string_view AddressField(std::string_view hexLine) { return PieceOf(hexLine, 4, 4); }

// Pair 1 begins at character 2 * 1 + 8 = 10, pair 2 at 12.
std::string_view DataPair(std::string_view hexLine, int index) {
  return PieceOf(hexLine, 2 * static_cast<std::size_t>(index) + 8, 2);
}

std::int16_t DecodeHexPair(std::string_view text) {
  // Both sizes are checked before text[0] and text[1] are read, each with its own error address.
  if (text.empty()) RaiseError(ErrorNumber::IllegalFunctionCall, NoFirstDigitAddress);
  if (text.size() < 2) RaiseError(ErrorNumber::IllegalFunctionCall, NoSecondDigitAddress);
  // -816 to 3400: always inside 16 bits.
  return static_cast<std::int16_t>(LenientHexPair(text[0], text[1]));
}
