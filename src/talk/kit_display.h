// What the kit sends, made safe to show on the user's terminal: a kit that
// sends an escape sequence by accident (line noise, a program gone wrong)
// must not reprogram the terminal it is shown on.
#pragma once

#include <string>
#include <string_view>

// Printable ASCII, CR, LF, BS, TAB and BEL as they are; every other byte
// (the other control characters, ESC among them, DEL, and bytes above 7Fh,
// which some terminals take as controls too) as its visible code, "<1B>".
std::string ShowableKitText(std::string_view bytes);

// The hex view of what the kit sends: each byte as two hex digits and a
// space, a new line after each LF byte and after 16 bytes. `column` is the
// bytes already on the current line, kept from piece to piece.
std::string HexViewText(std::string_view bytes, int& column);
