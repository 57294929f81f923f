// What a sound record means by its type, for a loader and for the kit.
#pragma once

#include <cstdint>
#include <string_view>

#include "check/load_ranges.h"

// A record whose form, length and checksum are right, of `count` data
// bytes; `converted`: the conversion turns it into a KIT line.
void TakeSoundRecord(std::string_view line, unsigned count, bool converted);

// The data of a KIT line, at its address field: a defect where it lies
// outside the kit's memory.
void NoteKitData(std::uint32_t addressField, unsigned count);

// Data written where the data of an earlier line was.
void NoteOverlap(const LoadOverlap& overlap);
