/*
 * Slides a fixed room over one stretch of the HEX file. Both searches work on the bytes at hand
 * and call ReadMore when these run out. A refill moves or overwrites the room's bytes, so a line
 * handed out earlier is no longer valid after it.
 */
#include "convert/blocks/block_window.h"

#include <algorithm>
#include <cstring>

#include "console/files/line_stop.h"
#include "console/system.h"

BlockWindow::BlockWindow(char* room, std::uint64_t fileOffset, std::size_t readLimit)
    : room_(room), fileOffset_(fileOffset), readLimit_(readLimit) {}

// Keeps the bytes from `keepFrom` on at the start of the room and reads
// after them.
bool BlockWindow::ReadMore(std::size_t keepFrom) {
  if (atEnd_ || failed_) return false;
  const std::size_t kept = end_ - keepFrom;
  std::memmove(room_, At(keepFrom), kept);
  start_ = keepFrom;
  // At readLimit_ nothing is wanted, and that counts as the end just as a read of 0 bytes does.
  // Room - kept stays above 0, as LineAt keeps at most 4097 bytes.
  const std::size_t wanted = std::min(Room - kept, readLimit_ - end_);
  const std::ptrdiff_t read =
      wanted > 0 ? ReadBytesAt(HexChannel, room_ + kept, wanted, fileOffset_ + end_) : 0;
  failed_ = read < 0;
  atEnd_ = read == 0;
  if (read <= 0) return false;
  end_ += static_cast<std::size_t>(read);
  return true;
}

std::size_t BlockWindow::LineStartAfterLineFeed(std::size_t from, std::size_t limit) {
  for (;;) {
    const std::size_t searchEnd = std::min(end_, limit);
    if (from < searchEnd) {
      const auto* lineFeed = static_cast<const char*>(std::memchr(At(from), '\n', searchEnd - from));
      if (lineFeed != nullptr) return from + static_cast<std::size_t>(lineFeed - At(from)) + 1;
    }
    from = std::max(from, searchEnd);
    // Bytes already searched are dropped, so the whole room is free for the next read.
    if (from >= limit || !ReadMore(end_)) return limit;
  }
}

bool BlockWindow::LineAt(std::size_t from, std::string_view& line, std::size_t& next) {
  for (;;) {
    const char* begin = At(from);
    const char* end = At(end_);
    const char* stop = FindLineStop(begin, end);
    const auto length = static_cast<std::size_t>(stop - begin);
    if (length > LongestLineTaken) return false;
    // A CR as the last byte read decides nothing yet: the LF may come with the next read.
    if (stop < end && (*stop != '\r' || stop + 1 < end)) {
      const bool crLineFeed = stop[0] == '\r' && stop[1] == '\n';
      if (*stop != '\n' && !crLineFeed) return false;
      line = {begin, length};
      next = from + length + (crLineFeed ? 2 : 1);
      return true;
    }
    if (!ReadMore(from)) return false;
  }
}
