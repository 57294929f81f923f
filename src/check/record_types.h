// What a sound record means by its type, for a loader and for the kit.
#pragma once

#include <string_view>

// A record whose form, length and checksum are right, of `count` data bytes.
void TakeSoundRecord(std::string_view line, unsigned count);
