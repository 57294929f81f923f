// A memory written as Intel HEX: data records of up to 16 bytes, each
// inside one 16-byte row of the memory, a 04 record wherever the upper 16
// bits of the address change, CR LF line ends and an end record.
#pragma once

#include <string>

#include "receive/memory_image.h"

// Appends the record of `count` bytes (at most 255) to `text`.
void AppendHexRecord(std::string& text, std::uint8_t type, std::uint16_t offset, const std::uint8_t* data,
                     std::size_t count);
// The whole file onto `channel`, open for writing (console/system.h).
void WriteIntelHex(const MemoryImage& image, int channel);
