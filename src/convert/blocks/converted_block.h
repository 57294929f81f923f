// A block of HEX lines read ahead and converted on a thread of its own,
// from the block's bytes alone, without the program's state: the KIT text
// of its lines as far as each line's KIT line follows from the line itself,
// and what the checks are to take of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/usual_records.h"
#include "console/system.h"
#include "convert/blocks/block_window.h"

// Lines as the checks are to take them: a stretch of usual records, or,
// where `stretch` holds none, each line checked on its own (those lines are
// kept, each ending in LF).
struct CheckItem {
  std::size_t linesBegin = 0;  // where the first line begins in the block's bytes
  std::size_t textBegin = 0;   // where its KIT line begins in the block's text
  UsualStretch stretch;
  std::size_t keptBegin = 0;  // the lines in `kept`
  std::size_t keptEnd = 0;
};

// Where the block lies in the file and what was made of it. Its lines are
// those that begin from linesBegin on and before linesLimit (offsets from
// fileOffset); the last of them may end after the limit.
struct ConvertedBlock {
  std::uint64_t fileOffset = 0;
  bool atFileStart = false;  // its first line is the first the conversion reads
  bool readFailed = false;   // a read of the host failed
  std::size_t linesBegin = 0;
  std::size_t linesLimit = 0;
  // The lines from linesBegin up to here are records the KIT writer writes
  // straight (a count above 0, every data pair whole). Short of the limit,
  // the line here is one for the record loop to read itself; `whole` when
  // it is not (every line of the block was converted).
  std::size_t convertedUpTo = 0;
  bool whole = false;
  // Their KIT lines, each but the last closed by the line end, the last
  // ending in the blank its ending is to replace; BlockRoomBefore bytes
  // come before it (TextBase).
  std::unique_ptr<char[]> text;
  std::size_t textSize = 0;
  std::vector<CheckItem> checks;
  std::string kept;

  char* TextBase() { return text.get() + BlockRoomBefore; }
};

// The KIT text of `n` bytes of lines takes at most this much.
constexpr std::size_t TextRoomFor(std::size_t n) { return BlockRoomBefore + n / 2 * 3 + 64; }

// Converts the block's lines, read through `window`, into text and check
// items; `lineEnd` closes each KIT line.
void ConvertBlock(ConvertedBlock& block, BlockWindow& window, std::string_view lineEnd);

// Calls `take` with each line of `lines` (each ending in LF) without its LF.
template <typename Take>
void ForEachKeptLine(std::string_view lines, Take take) {
  for (std::size_t lineFeed; (lineFeed = lines.find('\n')) != std::string_view::npos;) {
    take(lines.substr(0, lineFeed));
    lines.remove_prefix(lineFeed + 1);
  }
}
