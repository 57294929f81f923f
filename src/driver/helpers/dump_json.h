// --receive and --verify with --json: what the kit's dump gave, as the
// fields of a JSON line (json_lines.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/helpers/json_lines.h"
#include "state/address_range.h"

// An address as the words print it: upper-case hex, four digits at least.
std::string JsonAddress(std::uint32_t address);
// [{"start","end"}, ...], every range.
JsonObject JsonRanges(const std::vector<AddressRange>& ranges);
// {"port","file","bytes"}: the start of each object of a dump's result.
JsonObject DumpJson(std::string_view port, std::string_view file, std::uint64_t bytes);
