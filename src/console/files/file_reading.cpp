// Reading lines from a channel through its buffer.
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "console/device.h"
#include "console/files/file_channels.h"
#include "console/files/host_errors.h"
#include "console/files/input_wait.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t AtEndAddress = 0x2010;
constexpr std::uint16_t ReadLineAddress = 0x2011;
constexpr std::uint16_t ReadPastEndAddress = 0x2012;
constexpr std::uint16_t HostReadAddress = 0x2013;

constexpr char EndOfFileMark = 0x1A;

// The longest text the program handles. The rest of a longer line is read
// and dropped, so that no input, however malformed, makes the line grow
// without bound.
constexpr std::size_t LongestLine = 32767;

// A read that may block waits this long at a time, so a break is seen and
// the screen is kept up to date while the input is slow.
constexpr int WaitSliceMillis = 20;

// Makes at least one unread byte available; false when the host has none.
// Every read first looks at the break and lets the screen catch up, so
// neither waits for the end of a long line or of a slow input.
bool FillBuffer(FileChannel& file) {
  if (file.begin < file.end) return true;
  file.begin = file.end = 0;
  while (!file.hostEnd) {
    StopIfBreakRequested();
    ShowScreen(ShowWhen::WhenDue);
    if (file.waitsForInput && !WaitForInput(file.descriptor, WaitSliceMillis)) continue;
    const ssize_t count = read(file.descriptor, file.buffer.data(), file.buffer.size());
    if (count > 0) {
      file.end = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0)
      file.hostEnd = true;
    else if (errno != EINTR && errno != EAGAIN)
      RaiseHostError(errno, file.hostPath, HostReadAddress);
  }
  return false;
}

bool ChannelAtEnd(FileChannel& file) { return !FillBuffer(file) || file.buffer[file.begin] == EndOfFileMark; }

// Every byte a line stops at: LF, CR, NUL and the end mark 1Ah.
bool IsLineStop(char c) { return c == '\n' || c == '\r' || c == '\0' || c == EndOfFileMark; }

#if !defined(__SSE2__)
constexpr std::uint64_t Ones = 0x0101010101010101;

// High bit set in each byte of `word` below `limit` (at most 80h). Only bytes
// above a flagged one can be flagged falsely, so the lowest flag is true.
constexpr std::uint64_t BytesBelow(std::uint64_t word, std::uint8_t limit) {
  return (word - Ones * limit) & ~word & (Ones << 7);
}

constexpr std::uint64_t LineStopBytes(std::uint64_t word) {
  return BytesBelow(word, 1) | BytesBelow(word ^ (Ones * '\n'), 1) | BytesBelow(word ^ (Ones * '\r'), 1) |
         BytesBelow(word ^ (Ones * EndOfFileMark), 1);
}
#endif

#if defined(__SSE2__)
// The first line stop in [p, end), or end, sixteen bytes at a time: every
// line stop is below 1Bh, and a block without such a byte, the usual case,
// is passed at once.
const char* FindLineStop(const char* p, const char* end) {
  const __m128i highestStop = _mm_set1_epi8(EndOfFileMark);
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, highestStop), block);
    for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(low)); candidates != 0;
         candidates &= candidates - 1) {
      const char* candidate = p + std::countr_zero(candidates);
      if (IsLineStop(*candidate)) return candidate;
    }
  }
  return std::find_if(p, end, IsLineStop);
}
#else
// The first line stop in [p, end), or end. Eight bytes at a time, where the
// first byte in memory is the lowest of the word: every line stop is below
// 1Bh, and a word without such a byte, the usual case, is passed at once.
const char* FindLineStop(const char* p, const char* end) {
  if constexpr (std::endian::native != std::endian::little) return std::find_if(p, end, IsLineStop);
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (BytesBelow(word, 0x1B) == 0) continue;
    if (const std::uint64_t stops = LineStopBytes(word)) return p + std::countr_zero(stops) / 8;
  }
  return std::find_if(p, end, IsLineStop);
}
#endif

void AppendKept(std::string& line, const char* from, const char* to) {
  const std::size_t room = LongestLine - std::min(line.size(), LongestLine);
  line.append(from, std::min(room, static_cast<std::size_t>(to - from)));
}

void SkipLineFeed(FileChannel& file) {
  if (FillBuffer(file) && file.buffer[file.begin] == '\n') ++file.begin;
}
}  // namespace

bool AtEnd(int channel) { return ChannelAtEnd(ChannelInUse(channel, ChannelMode::Reading, AtEndAddress)); }

// The line as a view into the channel's buffer, when the whole of it and
// the byte after a CR lie there (the usual case); else through ReadLine.
std::string_view ReadLineView(int channel) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadLineAddress);
  if (ChannelAtEnd(file)) RaiseError(ErrorNumber::InputPastEnd, ReadPastEndAddress);
  const char* data = file.buffer.data();
  const char* begin = data + file.begin;
  const char* end = data + file.end;
  const char* stop = FindLineStop(begin, end);
  const bool whole = stop < end && *stop != '\0' && (*stop != '\r' || stop + 1 < end) &&
                     static_cast<std::size_t>(stop - begin) <= LongestLine;
  if (!whole) {
    ReadLine(channel, file.spanningLine);
    return file.spanningLine;
  }
  file.begin = static_cast<std::size_t>(stop - data);
  if (*stop != EndOfFileMark) file.begin += (*stop == '\r' && stop[1] == '\n') ? 2 : 1;
  return {begin, static_cast<std::size_t>(stop - begin)};
}

void ReadLine(int channel, std::string& line) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadLineAddress);
  if (ChannelAtEnd(file)) RaiseError(ErrorNumber::InputPastEnd, ReadPastEndAddress);
  line.clear();
  while (FillBuffer(file)) {
    const char* data = file.buffer.data();
    const char* stop = FindLineStop(data + file.begin, data + file.end);
    AppendKept(line, data + file.begin, stop);
    file.begin = static_cast<std::size_t>(stop - data);
    if (stop == data + file.end) continue;
    if (*stop == EndOfFileMark) return;  // left for AtEnd to see
    ++file.begin;
    if (*stop == '\0') continue;
    if (*stop == '\r') SkipLineFeed(file);
    return;
  }
}
