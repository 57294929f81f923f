/*
 * Builds the JSON pieces of a dump's result; callers add their own fields to the object from
 * DumpJson before printing it.
 */
#include "driver/helpers/dump_json.h"

#include "console/hex_text.h"

std::string JsonAddress(std::uint32_t address) { return HexNumberText(address, 4); }

JsonObject JsonRanges(const std::vector<AddressRange>& ranges) {
  // Made an array at once, so that no ranges gives [] and not null.
  JsonObject list = JsonObject::array();
  for (const AddressRange& range : ranges)
    list.push_back({{"start", JsonAddress(range.first)}, {"end", JsonAddress(range.last)}});
  return list;
}

JsonObject DumpJson(std::string_view port, std::string_view file, std::uint64_t bytes) {
  JsonObject line;
  line["port"] = port;
  line["file"] = file;
  line["bytes"] = bytes;
  return line;
}
