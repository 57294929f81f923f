// The line ends and the scroll that WriteText and the typed-line echo share.
#pragma once

// The last row that scrolls; row 25 stays where it is.
inline constexpr int ScrollBottomRow = 24;
// Rows 1-24 up one line, the new row 24 blank in the current attribute.
void ScrollScreenUp();
// Column 1 of the next row; from row 24 or 25 rows 1-24 scroll up one line
// and the cursor goes to (24, 1).
void WriteLineEnd();
