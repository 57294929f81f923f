#include "convert/kit_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "console/system.h"
#include "convert/hex_record.h"
#include "driver/program_state.h"

namespace {
constexpr std::uint16_t NothingPendingAddress = 0x3010;

// How many DataPairs the line holds with both characters: those from
// character 10 on, two each.
std::size_t WholePairsIn(std::string_view hexLine) {
  return hexLine.size() > 9 ? (hexLine.size() - 9) / 2 : 0;
}

// Four pairs "AABBCCDD" as the twelve bytes "AA BB CC DD ", in two stores:
// storing byte by byte would make the next copy of the text wait on them.
void SpreadFourPairs(const char* in, char* out) {
  std::uint64_t pairs;
  std::memcpy(&pairs, in, sizeof pairs);
  constexpr std::uint64_t Blank = ' ';
  const std::uint64_t first = (pairs & 0xFFFF) | Blank << 16 | (pairs & 0xFFFF0000) << 8 | Blank << 40 |
                              (pairs & 0xFFFF00000000) << 16;
  const auto last = static_cast<std::uint32_t>(Blank | (pairs >> 48) << 8 | Blank << 24);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + 8, &last, sizeof last);
}

// The pairs the line holds whole, each with its blank, written in place in
// one pass: the bulk of a conversion's work. PendingText still holds the
// line just written, about as long, so resizing it seldom has to fill.
void CollectWholePairs(std::string_view hexLine, std::size_t count) {
  std::string& pending = Program.PendingText;
  pending.resize(3 * count);
  char* out = pending.data();
  const char* in = hexLine.data() + 9;
  std::size_t pair = 0;
  if constexpr (std::endian::native == std::endian::little)
    for (; pair + 4 <= count; pair += 4, out += 12, in += 8) SpreadFourPairs(in, out);
  for (; pair < count; ++pair, out += 3, in += 2) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = ' ';
  }
}
}  // namespace

std::string KitFileNameOf(std::string_view hexFileName) {
  std::string name(hexFileName.substr(0, hexFileName.size() - std::min<std::size_t>(hexFileName.size(), 4)));
  return name + ".KIT";
}

// PendingText always ends in the one character the ending replaces; it is
// empty only after a record of negative length, which stops the run here.
void CloseKitLine(std::string_view ending) {
  std::string& pending = Program.PendingText;
  if (pending.empty()) RaiseError(ErrorNumber::IllegalFunctionCall, NothingPendingAddress);
  pending.pop_back();
  pending.append(ending);
  WriteToFile(KitChannel, pending);
}

// One write of at most six bytes: an AddressField has four characters or fewer.
void WriteKitAddress(std::string_view addressField) {
  std::array<char, 6> text{};
  const std::size_t length = addressField.copy(text.data(), 4);
  text[length] = ':';
  text[length + 1] = ' ';
  WriteToFile(KitChannel, std::string_view(text.data(), length + 2));
}

// Each pair with its blank; the last blank waits for CloseKitLine. Pairs
// past the end of the line are shorter or empty and still get their blank.
// The text keeps its capacity, so a run of records allocates nothing.
void CollectKitData(std::string_view hexLine, std::int16_t recordLength) {
  std::string& pending = Program.PendingText;
  if (recordLength <= 0) return pending.clear();
  const std::size_t whole = std::min(static_cast<std::size_t>(recordLength), WholePairsIn(hexLine));
  CollectWholePairs(hexLine, whole);
  for (int index = static_cast<int>(whole) + 1; index <= recordLength; ++index) {
    pending.append(DataPair(hexLine, index));
    pending.push_back(' ');
  }
}
