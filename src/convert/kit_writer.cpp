#include "convert/kit_writer.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/system.h"
#include "convert/hex_record.h"
#include "driver/program_state.h"

namespace {
constexpr std::uint16_t NothingPendingAddress = 0x3010;
// The largest RecordLength two characters can give ("ZZ").
constexpr std::size_t LongestRecord = 3400;

// How many DataPairs the line holds with both characters: those from
// character 10 on, two each.
std::size_t WholePairsIn(std::string_view hexLine) {
  return hexLine.size() > 9 ? (hexLine.size() - 9) / 2 : 0;
}

// The pairs the line holds whole, each with its blank, built in one pass
// and stored in one copy: the bulk of a conversion's work.
void CollectWholePairs(std::string_view hexLine, std::size_t count) {
  std::array<char, 3 * LongestRecord> text;
  char* out = text.data();
  const char* in = hexLine.data() + 9;
  for (std::size_t pair = 0; pair < count; ++pair, out += 3, in += 2) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = ' ';
  }
  Program.PendingText.assign(text.data(), 3 * count);
}
}  // namespace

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
  pending.clear();
  if (recordLength <= 0) return;
  const std::size_t whole = std::min(static_cast<std::size_t>(recordLength), WholePairsIn(hexLine));
  CollectWholePairs(hexLine, whole);
  for (int index = static_cast<int>(whole) + 1; index <= recordLength; ++index) {
    pending.append(DataPair(hexLine, index));
    pending.push_back(' ');
  }
}
