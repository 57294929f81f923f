// Writing to a channel through its buffer.
#include <cerrno>
#include <cstring>

#include "console/files/file_channels.h"
#include "console/files/host_errors.h"
#include "console/files/host_write.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t WriteAddress = 0x2020;
constexpr std::uint16_t FlushAddress = 0x2021;
constexpr std::uint16_t DirectWriteAddress = 0x2022;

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
}  // namespace

void WriteAllBytes(const FileChannel& file, const char* bytes, std::size_t count, std::uint16_t address) {
  if (const int failure = WriteAllToDescriptor(file.descriptor, bytes, count))
    RaiseHostError(failure, file.hostPath, address);
}

void FlushChannel(FileChannel& file) {
  const std::size_t count = file.end;
  file.end = 0;  // a failed write is not tried again
  WriteAllBytes(file, file.buffer.data(), count, FlushAddress);
}

void WriteToFile(int channel, std::string_view text) {
  FileChannel& file = ChannelInUse(channel, ChannelMode::Writing, WriteAddress);
  if (text.size() > file.buffer.size() - file.end) {
    FlushChannel(file);
    if (text.size() >= file.buffer.size())
      return WriteAllBytes(file, text.data(), text.size(), DirectWriteAddress);
  }
  CopyShortText(file.buffer.data() + file.end, text);  // an empty text copies nothing
  file.end += text.size();
}
