// The channel table shared by the file services.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/stop/errors.h"
#include "console/system.h"
#include "console/untouched_bytes.h"

inline constexpr int ChannelCount = 15;  // channels 1 to 15
// A read buffer that stays in the cache; a write buffer large enough that
// the host's cost per write call hardly counts.
inline constexpr std::size_t ReadBufferSize = 64 * 1024;
inline constexpr std::size_t WriteBufferSize = 1024 * 1024;

enum class ChannelMode : std::uint8_t { Closed, Reading, Writing };

struct FileChannel {
  ChannelMode mode = ChannelMode::Closed;
  int descriptor = -1;
  bool ownsDescriptor = true;   // standard input and output stay open
  std::string hostPath;         // for the errors; the target of a written file
  std::string temporaryPath;    // a written file until it is put in place
  UntouchedBytes buffer;        // ReadBufferSize or WriteBufferSize bytes while open
  std::size_t begin = 0;        // reading: unread bytes are [begin, end)
  std::size_t end = 0;          // writing: buffered bytes are [0, end)
  std::size_t heldBack = 0;     // writing: the last bytes buffered, not yet meant to be written
  bool hostEnd = false;         // reading: the host has no more bytes
  bool waitsForInput = false;   // reading: a read may block (a pipe, a device), so a wait comes first
  bool unnamed = false;         // writing: the file has no name until it is put in place
  bool inPlace = false;         // writing: into the file itself (standard output, a device, a FIFO)
  bool waitsForOutput = false;  // writing: a write may block, so a wait for room comes first
  std::uint64_t written = 0;    // writing: bytes handed to the host
  std::uint64_t roomLimit = 0;  // writing: room may be set aside up to here
  std::uint64_t roomEnd = 0;    // writing: room has been set aside up to here
  std::string spanningLine;     // reading: a line that did not lie whole in the buffer
  LineMarks lastLineMarks;      // reading: what the last line read lost or stopped at
};

extern std::array<FileChannel, ChannelCount> ChannelTable;  // channel n is [n - 1]

// The channel, which must be open in `mode`; else the run stops. Inline, as
// it comes before every line read and every text written.
inline FileChannel& ChannelInUse(int channel, ChannelMode mode, std::uint16_t address) {
  const bool inUse = channel >= 1 && channel <= ChannelCount &&
                     ChannelTable[static_cast<std::size_t>(channel - 1)].mode == mode;
  if (!inUse) RaiseError(ErrorNumber::IllegalFunctionCall, address);
  return ChannelTable[static_cast<std::size_t>(channel - 1)];
}

// Writes out the buffered bytes of a channel being written.
void FlushChannel(FileChannel& file);
// Hands `count` bytes to the host for the channel, waiting for room where a
// write may block, and looking at the break after every write, whole or
// cut short. 0 when every byte went, else the host's error number, or
// WriteBrokenOff when a break was requested first.
int WriteOut(FileChannel& file, const char* bytes, std::size_t count);
inline constexpr int WriteBrokenOff = -1;
// Sets the next step of room aside when the written bytes come near the
// end of what is set aside already.
void SetRoomAhead(FileChannel& file);
