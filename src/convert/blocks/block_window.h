// A block's bytes as a worker reads them: a window at a time, each line
// whole in the window when it is handed out, so that a worker needs room
// for a window and not for its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// No record is longer; a longer line is left to the record loop's reader,
// which cuts it short as it reads it.
inline constexpr std::size_t LongestLineTaken = 4096;

class BlockWindow {
 public:
  // Room for the longest line taken and more: the size of one read.
  static constexpr std::size_t Room = 64 * 1024 + 8 * 1024;

  // Reads the HEX channel into `room` (Room bytes), from `fileOffset` on
  // and never past `readLimit` bytes after it.
  BlockWindow(char* room, std::uint64_t fileOffset, std::size_t readLimit);

  // Where the first line after an LF from `from` on begins, or `limit`
  // when none begins before it.
  std::size_t LineStartAfterLineFeed(std::size_t from, std::size_t limit);

  // The line that begins at `from` (offsets count from fileOffset), when
  // it ends in LF or CR LF within LongestLineTaken: its text, and where the
  // next begins. False at a line the record loop's reader is to read
  // itself, at the end of the bytes, or when a read failed.
  bool LineAt(std::size_t from, std::string_view& line, std::size_t& next);

  // No byte is left after `offset`.
  bool EndsAt(std::size_t offset) const { return atEnd_ && offset == end_; }
  bool ReadFailed() const { return failed_; }

 private:
  bool ReadMore(std::size_t keepFrom);
  const char* At(std::size_t offset) const { return room_ + (offset - start_); }

  char* room_;
  std::uint64_t fileOffset_;
  std::size_t readLimit_;
  std::size_t start_ = 0;  // the offset of room_[0]
  std::size_t end_ = 0;    // of the bytes read
  bool atEnd_ = false;
  bool failed_ = false;
};
