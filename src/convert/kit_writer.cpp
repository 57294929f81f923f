#include "convert/kit_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "console/system.h"
#include "convert/hex_record.h"
#include "convert/pair_spreading.h"
#include "state/program_state.h"

namespace {
constexpr std::uint16_t NothingPendingAddress = 0x3010;

// How many DataPairs the line holds with both characters: those from
// character 10 on, two each.
std::size_t WholePairsIn(std::string_view hexLine) {
  return hexLine.size() > 9 ? (hexLine.size() - 9) / 2 : 0;
}

// The pairs the line holds whole, each with its blank, written in place in
// one pass: the bulk of a conversion's work. PendingText still holds the
// line just written, about as long, so resizing it seldom has to fill.
void CollectWholePairs(std::string_view hexLine, std::size_t count) {
  std::string& pending = Program.PendingText;
  pending.resize(3 * count);
  SpreadPairs(hexLine.data() + 9, count, pending.data());
}
}  // namespace

std::string KitFileNameOf(std::string_view hexFileName) {
  std::string throughAlias = KitNameThroughAlias(hexFileName);
  if (!throughAlias.empty()) return throughAlias;
  std::string name(hexFileName.substr(0, hexFileName.size() - std::min<std::size_t>(hexFileName.size(), 4)));
  return name + ".KIT";
}

// PendingText always ends in the one character the ending replaces; it is
// empty only after a record of negative length, which stops the run here.
// A line written into the KIT file ends in that character there.
void CloseKitLine(std::string_view ending) {
  if (Program.PendingInKitFile) {
    Program.PendingInKitFile = false;
    return ReplaceLastByteWritten(KitChannel, ending);
  }
  std::string& pending = Program.PendingText;
  if (pending.empty()) RaiseError(ErrorNumber::IllegalFunctionCall, NothingPendingAddress);
  pending.pop_back();
  for (char c : ending) pending.push_back(c);  // an ending of one or two characters
  WriteToFile(KitChannel, pending);
}

// The text is the same either way; the way through PendingText copies it
// once more, and the echo shows it from there.
void WriteKitLine(std::string_view addressField, std::string_view hexLine, std::int16_t recordLength) {
  const auto pairs = static_cast<std::size_t>(recordLength);
  const bool usual =
      Program.EchoOn == 0 && addressField.size() == 4 && recordLength > 0 && WholePairsIn(hexLine) >= pairs;
  if (!usual) {
    WriteKitAddress(addressField);
    return CollectKitData(hexLine, recordLength);
  }
  const std::size_t length = 6 + 3 * pairs;
  char* text = RoomToWrite(KitChannel, length);
  std::memcpy(text, addressField.data(), 4);
  text[4] = ':';
  text[5] = ' ';
  SpreadPairs(hexLine.data() + 9, pairs, text + 6);
  // The data waits for the next record or the end to decide its line's end.
  FillRoom(KitChannel, length, 3 * pairs);
  Program.PendingInKitFile = true;
}

// One write of at most six bytes: an AddressField has four characters or fewer.
void WriteKitAddress(std::string_view addressField) {
  std::array<char, 6> text{};
  const std::size_t length = std::min<std::size_t>(addressField.size(), 4);
  if (length == 4)
    std::memcpy(text.data(), addressField.data(), 4);  // the usual one, without a call
  else
    addressField.copy(text.data(), length);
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
