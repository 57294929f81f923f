// Writing to a channel through its buffer.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/files/file_channels.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/files/input_wait.h"
#include "console/files/written_file.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t WriteAddress = 0x2020;
constexpr std::uint16_t FlushAddress = 0x2021;
constexpr std::uint16_t DirectWriteAddress = 0x2022;
constexpr std::uint16_t RoomAddress = 0x2023;
constexpr std::uint16_t ReplaceAddress = 0x2024;
constexpr std::uint16_t BlockWriteAddress = 0x2025;

// A text shorter than this costs less copied than in a write of its own.
constexpr std::size_t ShortestBlockWritten = 16 * 1024;

// A write that may block waits this long at a time for room.
constexpr int WaitSliceMillis = 20;

// Room is set aside this much at a time, this far ahead of the bytes
// written: a few pieces for a large file, never much more than it needs.
constexpr std::uint64_t RoomStep = 16 * 1024 * 1024;

// Most texts are a KIT line or less: copied in blocks that may overlap,
// without a call into the library for each one.
void CopyShortText(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t count = text.size();
  if (count >= 16) {
    for (std::size_t i = 0; i + 16 < count; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
  }
}

// A break stops the write at once, also one that a signal cut short.
void WriteAllBytes(FileChannel& file, const char* bytes, std::size_t count, std::uint16_t address) {
  const int failure = WriteOut(file, bytes, count);
  if (failure == WriteBrokenOff && TakeBreakRequest()) throw BreakStop{};
  if (failure != 0) RaiseHostError(failure, file.hostPath, address);
}

}  // namespace

int WriteOut(FileChannel& file, const char* bytes, std::size_t count) {
  while (count > 0) {
    if (BreakRequested()) return WriteBrokenOff;
    std::size_t piece = count;
    if (file.waitsForOutput) {
      // A piece that fits once there is room: a write that blocks could
      // miss a break that came just before it.
      if (!WaitForOutput(file.descriptor, WaitSliceMillis)) continue;
      piece = std::min(count, OutputPieceSize);
    }
    const std::ptrdiff_t written = WriteHostFile(file.descriptor, bytes, piece);
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= static_cast<std::size_t>(written);
    file.written += static_cast<std::uint64_t>(written);
  }
  return 0;
}

void FlushChannel(FileChannel& file) {
  const std::size_t count = file.end;
  file.end = 0;  // a failed write is not tried again
  WriteAllBytes(file, file.buffer.data(), count, FlushAddress);
  SetRoomAhead(file);
}

void SetRoomAhead(FileChannel& file) {
  while (file.roomEnd < file.roomLimit && file.roomEnd < file.written + RoomStep) {
    const std::uint64_t step = std::min(RoomStep, file.roomLimit - file.roomEnd);
    SetRoomAside(file.descriptor, file.roomEnd, step);
    file.roomEnd += step;
  }
}

void ReserveFileSpace(int channel, std::uint64_t bytes) {
  if (channel < 1 || channel > ChannelCount) return;
  FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  if (file.mode != ChannelMode::Writing || file.inPlace) return;
  file.roomLimit = bytes;
  SetRoomAhead(file);
}

void WriteToFile(int channel, std::string_view text) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, WriteAddress);
  file.heldBack = 0;  // what was held back is decided by this write
  if (text.size() > file.buffer.size() - file.end) {
    FlushChannel(file);
    if (text.size() >= file.buffer.size())
      return WriteAllBytes(file, text.data(), text.size(), DirectWriteAddress);
  }
  CopyShortText(file.buffer.data() + file.end, text);  // an empty text copies nothing
  file.end += text.size();
}

char* RoomToWrite(int channel, std::size_t count) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, RoomAddress);
  if (count > file.buffer.size()) RaiseError(ErrorNumber::IllegalFunctionCall, RoomAddress);
  if (count > file.buffer.size() - file.end) FlushChannel(file);
  return file.buffer.data() + file.end;
}

void FillRoom(int channel, std::size_t count, std::size_t heldBack) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, RoomAddress);
  file.end += count;
  file.heldBack = heldBack;
}

void WriteBlockToFile(int channel, char* text, std::size_t size, std::size_t roomBefore,
                      std::size_t heldBack) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, BlockWriteAddress);
  if (heldBack > size) RaiseError(ErrorNumber::IllegalFunctionCall, BlockWriteAddress);
  if (size < ShortestBlockWritten) {
    WriteToFile(channel, std::string_view(text, size));
    file.heldBack = heldBack;
    return;
  }
  if (file.end <= roomBefore) {
    text -= file.end;
    size += file.end;
    std::memcpy(text, file.buffer.data(), file.end);
    file.end = 0;
  }
  if (file.end > 0) FlushChannel(file);
  // The buffer keeps at least the last byte, for ReplaceLastByteWritten.
  const std::size_t kept = std::max<std::size_t>(heldBack, 1);
  WriteAllBytes(file, text, size - kept, BlockWriteAddress);
  SetRoomAhead(file);
  std::memcpy(file.buffer.data(), text + size - kept, kept);
  file.end = kept;
  file.heldBack = heldBack;
}

void ReplaceLastByteWritten(int channel, std::string_view text) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, ReplaceAddress);
  if (file.end == 0 || text.empty()) RaiseError(ErrorNumber::IllegalFunctionCall, ReplaceAddress);
  file.heldBack = 0;
  file.buffer[file.end - 1] = text[0];
  WriteToFile(channel, text.substr(1));
}
