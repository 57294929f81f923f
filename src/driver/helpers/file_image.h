// Files as memory: a KIT or HEX file read whole into the memory it loads,
// and a memory written as an Intel HEX file. Each failure is reported on
// standard error: a line that does not parse as FILE:LINE.
#pragma once

#include <string_view>

#include "receive/memory_image.h"

// False when the file cannot be read or a line of it does not parse.
bool ReadKitFileImage(std::string_view file, MemoryImage& image);
bool ReadHexFileImage(std::string_view file, MemoryImage& image);
// A KIT file for a .KIT extension (any case), else a HEX file.
bool ReadFileImage(std::string_view file, MemoryImage& image);

// Through the safe writer: OUTPUT appears only when complete, and an older
// file of that name stays as it was on a failure. "-": standard output.
bool WriteHexFileOf(const MemoryImage& image, std::string_view output);
