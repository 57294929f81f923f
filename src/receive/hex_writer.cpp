/*
 * Writes an image's ranges as Intel HEX text, gathered in a buffer that goes to the channel
 * whenever it has grown large and once more at the end. The upper address half last announced is
 * carried from range to range, so a 04 record appears only when it changes.
 */
#include "receive/hex_writer.h"

#include <algorithm>
#include <array>

#include "console/hex_text.h"
#include "console/system.h"

namespace {

constexpr std::uint32_t RecordBytes = 16;

void AppendByte(std::string& text, std::uint8_t byte, std::uint8_t& sum) {
  AppendHexByte(text, byte);
  sum = static_cast<std::uint8_t>(sum + byte);
}

struct HexOutput {
  int channel;
  std::string text;
  // Starting at 0 matches what a reader assumes, so data below 10000 needs no 04 record.
  std::uint32_t upper = 0;  // the upper 16 bits the records so far are under
};

void WriteRange(HexOutput& output, const MemoryImage& image, const AddressRange& range) {
  std::array<std::uint8_t, RecordBytes> data{};
  // The address is 64 bits wide so that a range ending at FFFFFFFF can be passed and the loop
  // ends.
  for (std::uint64_t address = range.first; address <= range.last;) {
    // The range 8005-8012 gives 11 bytes up to 800F, then 3 from 8010.
    const auto count = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(RecordBytes - address % RecordBytes, range.last - address + 1));
    const auto first = static_cast<std::uint32_t>(address);
    // One look per record is enough: a record stays in its 16-byte row and so cannot cross a 64
    // KiB border.
    if (first >> 16 != output.upper) {
      output.upper = first >> 16;
      const std::array<std::uint8_t, 2> upper{static_cast<std::uint8_t>(output.upper >> 8),
                                              static_cast<std::uint8_t>(output.upper)};
      AppendHexRecord(output.text, 4, 0, upper.data(), upper.size());
    }
    for (std::uint32_t index = 0; index < count; ++index) ImageByteAt(image, first + index, data[index]);
    AppendHexRecord(output.text, 0, static_cast<std::uint16_t>(first), data.data(), count);
    address += count;
    if (output.text.size() >= 64 * 1024) {
      WriteToFile(output.channel, output.text);
      output.text.clear();
    }
  }
}

}  // namespace

void AppendHexRecord(std::string& text, std::uint8_t type, std::uint16_t offset, const std::uint8_t* data,
                     std::size_t count) {
  std::uint8_t sum = 0;
  text += ':';
  AppendByte(text, static_cast<std::uint8_t>(count), sum);
  AppendByte(text, static_cast<std::uint8_t>(offset >> 8), sum);
  AppendByte(text, static_cast<std::uint8_t>(offset), sum);
  AppendByte(text, type, sum);
  for (std::size_t index = 0; index < count; ++index) AppendByte(text, data[index], sum);
  // A 04 record for 0001 sums 02, 04 and 01 to 07, so its checksum is F9.
  AppendHexByte(text, static_cast<std::uint8_t>(0x100 - sum));
  text += "\r\n";
}

void WriteIntelHex(const MemoryImage& image, int channel) {
  HexOutput output{channel, {}};
  for (const AddressRange& range : ImageRanges(image)) WriteRange(output, image, range);
  output.text += ":00000001FF\r\n";
  WriteToFile(channel, output.text);
}
