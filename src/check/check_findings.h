// Findings as the checks note them, and hex numbers as they print them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/check_state.h"

void NoteDefect(std::string text);
// A defect of the character at `column` (from 1) of the line.
void NoteDefectAt(std::size_t column, std::string text);
void NoteWarning(std::string text);
// A warning whose text is put in later: where it is kept, or NoFinding
// past the first findings.
std::size_t NoteKeptWarning(std::string text);

// A finding about a stretch of addresses that the record of the next line
// may continue: noted once, then its text rewritten for the whole stretch.
// `text` makes the text of a stretch.
void NoteAddressFinding(AddressFinding& finding, bool defect, std::uint32_t first, std::uint32_t last,
                        std::uint64_t earlierLine, std::string (*text)(const AddressFinding&));

// Upper-case hex of `digits` digits.
std::string HexText(std::uint32_t value, int digits);
// Four digits, or eight above FFFF.
std::string AddressText(std::uint32_t value);
