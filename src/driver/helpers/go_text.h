// --go [ADDR]: the kit's go text with the address the program starts at.
#pragma once

#include <string>
#include <string_view>

#include "driver/settings.h"

// The address to go to when --go gives none: the start address record of
// the HEX file just converted, else its lowest address; for a KIT file sent
// as it is, its lowest address. Empty when the file holds no address.
std::string StartOfConvertedFile();
std::string StartOfKitFile(const std::string& kitFile);

// The go text of the options with `address` put for each {addr}.
std::string GoTextAt(const Settings& settings, std::string_view address);
