#include "convert/blocks/converted_block.h"

#include <cstring>

#include "check/record_digits.h"
#include "console/hex_text.h"
#include "convert/pair_spreading.h"

namespace {
// The byte count of a line whose KIT line the writer makes straight from
// it, whatever the checks say of it; 0 for any other line. A byte order
// mark is read past on the file's first line only (see ConvertBlock).
std::size_t StraightRecordCount(std::string_view line) {
  if (line.size() < 11 || line.starts_with(ByteOrderMark)) return 0;
  const int count = LenientHexPair(line[1], line[2]);
  return count > 0 && (line.size() - 9) / 2 >= static_cast<std::size_t>(count)
             ? static_cast<std::size_t>(count)
             : 0;
}

// A sound data record inside its segment, as the checks take the usual line.
bool IsUsualRecord(std::string_view line, SoundRecord& record) {
  return ReadSoundRecord(line, record) && record.type == 0 && record.offset + record.count <= 0x10000;
}

// Adds the lines to the block's text and check items as they come.
class BlockBuilder {
 public:
  BlockBuilder(ConvertedBlock& block, std::string_view lineEnd) : block_(block), lineEnd_(lineEnd) {
    block_.checks.clear();
    block_.kept.clear();
    block_.textSize = 0;
  }

  // `converted` is `line` as the KIT writer takes it; the checks take `line`.
  void Add(std::size_t begin, std::string_view line, std::string_view converted, std::size_t count) {
    if (block_.textSize > 0) CloseLastLine();
    const std::size_t textBegin = block_.textSize;
    WriteLine(converted, count);
    SoundRecord record;
    if (IsUsualRecord(line, record))
      AddToStretch(begin, textBegin, record);
    else
      KeepLine(begin, textBegin, line);
  }

 private:
  // The last line's closing blank becomes the line end.
  void CloseLastLine() {
    char* text = block_.TextBase() + block_.textSize;
    text[-1] = lineEnd_[0];
    std::memcpy(text, lineEnd_.data() + 1, lineEnd_.size() - 1);
    block_.textSize += lineEnd_.size() - 1;
  }

  // "AAAA: DD ... DD ", as the KIT writer writes it.
  void WriteLine(std::string_view line, std::size_t count) {
    char* text = block_.TextBase() + block_.textSize;
    std::memcpy(text, line.data() + 3, 4);
    text[4] = ':';
    text[5] = ' ';
    SpreadPairs(line.data() + 9, count, text + 6);
    block_.textSize += 6 + 3 * count;
  }

  CheckItem* LastItem() { return block_.checks.empty() ? nullptr : &block_.checks.back(); }

  void AddToStretch(std::size_t begin, std::size_t textBegin, const SoundRecord& record) {
    if (CheckItem* last = LastItem(); last != nullptr && last->stretch.records > 0) {
      UsualStretch& stretch = last->stretch;
      const bool continues =
          stretch.lastCount == stretch.stride &&
          record.offset == stretch.firstOffset + stretch.records * std::uint32_t{stretch.stride};
      if (continues) {
        ++stretch.records;
        stretch.lastCount = record.count;
        return;
      }
    }
    block_.checks.push_back({begin, textBegin, {record.offset, record.count, record.count, 1}, 0, 0});
  }

  void KeepLine(std::size_t begin, std::size_t textBegin, std::string_view line) {
    CheckItem* last = LastItem();
    if (last == nullptr || last->stretch.records > 0) {
      block_.checks.push_back({begin, textBegin, {}, block_.kept.size(), block_.kept.size()});
      last = &block_.checks.back();
    }
    block_.kept.append(line).push_back('\n');
    last->keptEnd = block_.kept.size();
  }

  ConvertedBlock& block_;
  std::string_view lineEnd_;
};
}  // namespace

void ConvertBlock(ConvertedBlock& block, BlockWindow& window, std::string_view lineEnd) {
  BlockBuilder builder(block, lineEnd);
  std::size_t begin = block.linesBegin;
  std::string_view line;
  std::size_t next = 0;
  while (begin < block.linesLimit && window.LineAt(begin, line, next)) {
    // The record loop reads past a byte order mark on the file's first line.
    const bool fileStart = block.atFileStart && begin == 0;
    const std::string_view converted = fileStart ? WithoutByteOrderMark(line) : line;
    const std::size_t count = StraightRecordCount(converted);
    if (count == 0) break;
    builder.Add(begin, line, converted, count);
    begin = next;
  }
  block.convertedUpTo = begin;
  block.readFailed = window.ReadFailed();
  block.whole = !block.readFailed && (begin >= block.linesLimit || window.EndsAt(begin));
}
