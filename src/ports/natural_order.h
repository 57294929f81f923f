// Names ordered as people count: ttyUSB2 before ttyUSB10, COM9 before COM10.
#pragma once

#include <string_view>

bool NaturallyBefore(std::string_view left, std::string_view right);
