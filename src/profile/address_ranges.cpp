// Reading and writing address ranges.
#include "profile/address_ranges.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t LongestAddress = 8;  // 32 bits: a linear address of 04 records

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ReadAddress(std::string_view text, std::uint32_t& address) {
  text = Trimmed(text);
  // The length is checked after trimming and counts leading zeros. Eight hex digits fit 32 bits
  // exactly, so a text that passes cannot overflow the address.
  if (text.empty() || text.size() > LongestAddress) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, address, 16);
  // from_chars stops at the first character that is no hex digit, so the whole text must have been
  // used: "80G0" stops at "G" and "0x80" at "x", and both are refused.
  return error == std::errc() && stop == end;
}

std::string ReadRange(std::string_view text, AddressRange& range) {
  const std::size_t dash = text.find('-');
  const std::string shown(Trimmed(text));
  // The split is at the first dash. In "1-2-3" the second half is "2-3", which ReadAddress
  // refuses, and a single address without a dash is refused too.
  if (dash == std::string_view::npos || !ReadAddress(text.substr(0, dash), range.first) ||
      !ReadAddress(text.substr(dash + 1), range.last))
    return "\"" + shown + "\" is not a range of hex addresses such as 8000-9FFF";
  // Equal ends are allowed: "8000-8000" is a range of one address.
  if (range.last < range.first) return "the range " + shown + " ends before it starts";
  return {};
}

}  // namespace

std::string ReadAddressRanges(std::string_view text, std::vector<AddressRange>& ranges) {
  ranges.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    AddressRange range;
    std::string problem = ReadRange(text.substr(0, comma), range);
    // Ranges read before the bad one stay in the vector, so the caller must look at the returned
    // text before using them.
    if (!problem.empty()) return problem;
    ranges.push_back(range);
    // The end is tested only after a piece has been read, so an empty text or a comma at the end
    // leaves an empty piece and is reported as a problem.
    if (comma == std::string_view::npos) return {};
    text.remove_prefix(comma + 1);
  }
}

std::string AddressRangesText(const std::vector<AddressRange>& ranges) {
  std::string text;
  for (const AddressRange& range : ranges) {
    // The longest piece is a comma, eight digits, a dash, eight digits and the closing zero, 19
    // characters in all.
    char shown[24];
    std::snprintf(shown, sizeof shown, "%s%04X-%04X", text.empty() ? "" : ",", range.first, range.last);
    text += shown;
  }
  return text;
}
