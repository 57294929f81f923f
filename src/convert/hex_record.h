// The fields of one HEX line, taken by position.
#pragma once

#include <cstdint>
#include <string_view>

// The characters from 1-based `position`, at most `count` of them; shorter
// or empty when the line ends sooner.
std::string_view PieceOf(std::string_view text, std::size_t position, std::size_t count);

std::string_view LengthField(std::string_view hexLine);
std::string_view AddressField(std::string_view hexLine);
std::string_view DataPair(std::string_view hexLine, int index);

// The value of the first two characters; stops the run when there are fewer.
std::int16_t DecodeHexPair(std::string_view text);
