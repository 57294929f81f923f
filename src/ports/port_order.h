// The order ports are shown in: USB first, then Bluetooth, then built-in,
// each by name as people count (ttyUSB2 before ttyUSB10, COM9 before COM10).
#pragma once

#include <string_view>
#include <vector>

#include "ports/port_entry.h"

bool NaturallyBefore(std::string_view left, std::string_view right);
void PutPortsInOrder(std::vector<PortEntry>& ports);
