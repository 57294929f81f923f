/*
 * Turns the text of an address range into numbers and back, and puts a range into the text that
 * asks for a dump. Parsing goes through one strict hex reader for both ends, while messages and
 * filled-in dump texts share the same four-digit formatting. No state is kept between calls.
 */
#include "receive/dump_text.h"

#include "console/hex_text.h"

namespace {

bool ReadAddress(std::string_view text, std::uint32_t& address) {
  // Eight digits fill 32 bits exactly, so the sum below cannot overflow.
  if (text.empty() || text.size() > 8) return false;
  address = 0;
  for (const char digit : text) {
    const int value = HexValue(digit);
    if (value < 0) return false;
    address = address * 16 + static_cast<std::uint32_t>(value);
  }
  return true;
}

void ReplaceAll(std::string& text, std::string_view name, const std::string& value) {
  // The search goes on behind the inserted value, so what was put in is never searched again.
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
    text.replace(at, name.size(), value);
}

}  // namespace

bool ReadAddressRange(std::string_view text, AddressRange& range) {
  // A second dash falls into the last address and fails there as no hex digit. On false, `range`
  // may already be partly overwritten.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  return ReadAddress(text.substr(0, dash), range.first) && ReadAddress(text.substr(dash + 1), range.last) &&
         range.first <= range.last;
}

std::string RangeText(const AddressRange& range) {
  return HexNumberText(range.first, 4) + "-" + HexNumberText(range.last, 4);
}

std::string RangeListText(const std::vector<AddressRange>& ranges, std::uint64_t moreRanges) {
  constexpr std::size_t Shown = 4;
  std::string text;
  for (std::size_t index = 0; index < ranges.size() && index < Shown; ++index)
    text += (index == 0 ? "" : " ") + RangeText(ranges[index]);
  // Six ranges with `moreRanges` 2 show four and end in "and 4 more".
  const std::uint64_t more = moreRanges + (ranges.size() > Shown ? ranges.size() - Shown : 0);
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

bool TakesRange(std::string_view dumpText) {
  return dumpText.find("{start}") != std::string_view::npos ||
         dumpText.find("{end}") != std::string_view::npos;
}

std::string DumpTextFor(std::string_view dumpText, const AddressRange& range) {
  std::string text(dumpText);
  ReplaceAll(text, "{start}", HexNumberText(range.first, 4));
  ReplaceAll(text, "{end}", HexNumberText(range.last, 4));
  return text;
}
