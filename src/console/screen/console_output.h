// The character-level writers that WriteText and the typed-line echo share.
#pragma once

#include <cstdint>

// Stores one code as a glyph at the cursor in the current attribute; a wrap
// left pending after column 80 is carried out first.
void PutGlyph(std::uint8_t code);
// The last row that scrolls; row 25 stays where it is.
inline constexpr int ScrollBottomRow = 24;
// Rows 1-24 up one line, the new row 24 blank in the current attribute.
void ScrollScreenUp();
// Column 1 of the next row; from row 24 or 25 rows 1-24 scroll up one line
// and the cursor goes to (24, 1).
void WriteLineEnd();
