// Findings as the checks note them, and hex numbers as they print them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void NoteDefect(std::string text);
void NoteWarning(std::string text);

// Upper-case hex of `digits` digits.
std::string HexText(std::uint32_t value, int digits);
