// Reading lines from a channel through its buffer.

#include <algorithm>
#include <cerrno>

#include "console/device.h"
#include "console/files/file_channels.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/files/input_wait.h"
#include "console/files/line_stop.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t AtEndAddress = 0x2010;
constexpr std::uint16_t ReadLineAddress = 0x2011;
constexpr std::uint16_t ReadPastEndAddress = 0x2012;
constexpr std::uint16_t HostReadAddress = 0x2013;
constexpr std::uint16_t ReadAtAddress = 0x2014;

// The longest text the program handles. The rest of a longer line is read
// and dropped, so that no input, however malformed, makes the line grow
// without bound.
constexpr std::size_t LongestLine = 32767;

// A read that may block waits this long at a time, so a break is seen and
// the screen is kept up to date while the input is slow.
constexpr int WaitSliceMillis = 20;

// Reads into the buffer from `file.end` on, which must leave room; false
// when the host has no more. Every read first looks at the break and lets
// the screen catch up, so neither waits for the end of a long line or of a
// slow input.
bool ReadMore(FileChannel& file) {
  while (!file.hostEnd) {
    StopIfBreakRequested();
    ShowScreen(ShowWhen::WhenDue);
    if (file.waitsForInput && !WaitForInput(file.descriptor, WaitSliceMillis)) continue;
    const std::ptrdiff_t count =
        ReadHostFile(file.descriptor, file.buffer.data() + file.end, file.buffer.size() - file.end);
    if (count > 0) {
      file.end += static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0)
      file.hostEnd = true;
    else if (errno != EINTR && errno != EAGAIN)
      RaiseHostError(errno, file.hostPath, HostReadAddress);
  }
  return false;
}

// Makes at least one unread byte available; false when the host has none.
bool FillBuffer(FileChannel& file) {
  if (file.begin < file.end) return true;
  file.begin = file.end = 0;
  return ReadMore(file);
}

bool ChannelAtEnd(FileChannel& file) { return !FillBuffer(file) || file.buffer[file.begin] == EndOfFileMark; }

void AppendKept(std::string& line, const char* from, const char* to) {
  const std::size_t room = LongestLine - std::min(line.size(), LongestLine);
  line.append(from, std::min(room, static_cast<std::size_t>(to - from)));
}

void SkipLineFeed(FileChannel& file) {
  if (FillBuffer(file) && file.buffer[file.begin] == '\n') ++file.begin;
}
}  // namespace

bool AtEnd(int channel) { return ChannelAtEnd(ChannelInUse(channel, ChannelMode::Reading, AtEndAddress)); }

bool BytesAfterEndOfFileMark(int channel) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, AtEndAddress);
  if (!FillBuffer(file) || file.buffer[file.begin] != EndOfFileMark) return false;
  if (file.begin + 1 < file.end) return true;
  // The mark is the last byte read: it stays, alone at the buffer's start,
  // and one more read tells.
  file.buffer[0] = EndOfFileMark;
  file.begin = 0;
  file.end = 1;
  return ReadMore(file);
}

// The line as a view into the channel's buffer, when the whole of it and
// the byte after a CR lie there (the usual case); else through ReadLine.
std::string_view ReadLineView(int channel) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadLineAddress);
  if (ChannelAtEnd(file)) RaiseErrorAbout(ErrorNumber::InputPastEnd, ReadPastEndAddress, file.hostPath);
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
  file.lastLineMarks = {0, *stop == EndOfFileMark};
  if (*stop != EndOfFileMark) file.begin += (*stop == '\r' && stop[1] == '\n') ? 2 : 1;
  return {begin, static_cast<std::size_t>(stop - begin)};
}

std::int64_t UnbufferedPosition(int channel) {
  const FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadAtAddress);
  if (file.waitsForInput || file.begin != file.end || BytesPresentIn(channel) == 0) return -1;
  return HostFilePosition(file.descriptor);
}

std::ptrdiff_t ReadBytesAt(int channel, char* bytes, std::size_t count, std::uint64_t offset) {
  const int descriptor = ChannelTable[static_cast<std::size_t>(channel - 1)].descriptor;
  for (;;) {
    const std::ptrdiff_t read = ReadHostFileAt(descriptor, bytes, count, offset);
    if (read >= 0 || errno != EINTR) return read;
  }
}

void ReadOnFrom(int channel, std::uint64_t offset) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadAtAddress);
  if (!SeekHostFile(file.descriptor, offset)) RaiseHostError(errno, file.hostPath, ReadAtAddress);
  file.begin = file.end = 0;
  file.hostEnd = false;
}

LineMarks LastLineMarks(int channel) {
  return ChannelInUse(channel, ChannelMode::Reading, ReadLineAddress).lastLineMarks;
}

void ReadLine(int channel, std::string& line) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Reading, ReadLineAddress);
  if (ChannelAtEnd(file)) RaiseErrorAbout(ErrorNumber::InputPastEnd, ReadPastEndAddress, file.hostPath);
  line.clear();
  LineMarks& marks = file.lastLineMarks;
  marks = {};
  std::size_t read = 0;  // of the line, the dropped NUL bytes and the bytes past LongestLine too
  while (FillBuffer(file)) {
    const char* data = file.buffer.data();
    const char* stop = FindLineStop(data + file.begin, data + file.end);
    AppendKept(line, data + file.begin, stop);
    read += static_cast<std::size_t>(stop - (data + file.begin));
    file.begin = static_cast<std::size_t>(stop - data);
    if (stop == data + file.end) continue;
    marks.endedAtEndMark = *stop == EndOfFileMark;
    if (marks.endedAtEndMark) return;  // left for AtEnd to see
    ++file.begin;
    if (*stop == '\0') {
      if (marks.firstNulColumn == 0) marks.firstNulColumn = read + 1;
      ++read;
      continue;
    }
    if (*stop == '\r') SkipLineFeed(file);
    return;
  }
}
