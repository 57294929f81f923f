// What a sound record means by its type, for a loader and for the kit.
#pragma once

#include <string_view>

// Whether the byte count has a lower-case digit, which the conversion
// misreads. Of the hex digits only "a"-"f" have both bits 40h and 20h.
inline bool HasLowerCaseCount(std::string_view line) {
  return (line[1] & 0x60) == 0x60 || (line[2] & 0x60) == 0x60;
}

// A record whose form, length and checksum are right, of `count` data bytes.
void TakeSoundRecord(std::string_view line, unsigned count);
