/*
 * Makes the text to send from a HEX file in one of two ways. One copies the record lines, trimmed
 * and in upper case, through the end record. The other loads the data with HexLoadOf and writes it
 * anew as S-records, with one address width chosen beforehand for the whole load. Both end their
 * lines in CR LF, whatever the input had.
 */
#include "formats/send_formats.h"

#include <algorithm>

#include "formats/record_text.h"

namespace {

constexpr std::size_t BytesPerSRecord = 16;

// Each line of `text` without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // A last line without a line end is still passed on, and a final line end adds no empty line
  // after it.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

std::string_view WithoutLineEnd(std::string_view line) {
  const std::size_t end = line.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1);
}

// Address bytes of an S1/S9 (2), S2/S8 (3) or S3/S7 (4) record.
int AddressWidth(const HexLoad& load) {
  // The start address counts too, because the closing record is written at the same width: data
  // below FFFF with a start at 10000 takes 3 bytes.
  std::uint32_t highest = HighestLoadedAddress(load);
  if (const auto start = LoadStartAddress(load)) highest = std::max(highest, *start);
  if (highest <= 0xFFFF) return 2;
  return highest <= 0xFFFFFF ? 3 : 4;
}

void AppendSRecord(std::string& text, char type, int width, std::uint32_t address, const std::uint8_t* data,
                   std::size_t count) {
  // Counts the address, the data and the checksum byte: 2 + 16 + 1 is 13 hex. It must fit one
  // byte, so at width 2 `count` can be at most 252.
  const auto length = static_cast<std::uint8_t>(static_cast<std::size_t>(width) + count + 1);
  text.push_back('S');
  text.push_back(type);
  AppendHexByte(text, length);
  std::uint8_t sum = length;
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
    const auto byte = static_cast<std::uint8_t>(address >> shift);
    AppendHexByte(text, byte);
    sum = static_cast<std::uint8_t>(sum + byte);
  }
  for (std::size_t at = 0; at < count; ++at) {
    AppendHexByte(text, data[at]);
    sum = static_cast<std::uint8_t>(sum + data[at]);
  }
  // The checksum is the complement of the sum over length, address and data: S9 with length 03 and
  // address 0000 ends in FC.
  AppendHexByte(text, static_cast<std::uint8_t>(~sum));
  text.append("\r\n");
}

}  // namespace

bool ReadSendFormat(std::string_view text, SendFormat& format) {
  if (text == "kit")
    format = SendFormat::Kit;
  else if (text == "hex")
    format = SendFormat::Hex;
  else if (text == "srec")
    format = SendFormat::Srec;
  else
    return false;
  return true;
}

std::string NormalisedHexLine(std::string_view line) {
  std::string normal(WithoutLineEnd(line));
  if (normal.empty()) return normal;
  for (char& digit : normal)
    if (digit >= 'a' && digit <= 'f') digit = static_cast<char>(digit - 'a' + 'A');
  return normal.append("\r\n");
}

std::string NormalisedHexText(std::string_view text) {
  std::string normal;
  bool ended = false;
  ForEachLine(text, [&](std::string_view line) {
    if (ended) return;
    normal += NormalisedHexLine(line);
    const std::string_view record = WithoutLineEnd(line);
    // The type stands after the mark, two digits of count and four of offset. The flag is set
    // after the line is added, so the end record itself is kept.
    ended = record.size() >= 9 && record.substr(7, 2) == "01";
  });
  return normal;
}

std::string SRecordText(const HexLoad& load, std::string_view header) {
  const int width = AddressWidth(load);
  std::string text;
  AppendSRecord(text, '0', 2, 0, reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
  // Width 2 gives S1 and 4 gives S3; the closing type below runs the other way, from S9 down to
  // S7.
  const char dataType = static_cast<char>('0' + width - 1);
  // Each run is cut on its own, 40 bytes into 16, 16 and 8, and runs are not joined.
  for (const LoadedRecord& record : load.records)
    for (std::size_t at = 0; at < record.bytes.size(); at += BytesPerSRecord)
      AppendSRecord(text, dataType, width, record.address + static_cast<std::uint32_t>(at), &record.bytes[at],
                    std::min(BytesPerSRecord, record.bytes.size() - at));
  const char startType = static_cast<char>('0' + 11 - width);
  AppendSRecord(text, startType, width, LoadStartAddress(load).value_or(0), nullptr, 0);
  return text;
}

HexLoad HexLoadOf(std::string_view text) {
  HexLoad load;
  // A refused line adds nothing to the load, and reading goes on with the next.
  ForEachLine(text, [&](std::string_view line) { ReadHexLoadLine(load, line); });
  return load;
}
