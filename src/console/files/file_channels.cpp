// Files by channel number: opening, closing and giving up.
#include "console/files/file_channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
#include "console/files/host_write.h"
#include "console/system.h"

namespace {
constexpr std::uint16_t BadChannelAddress = 0x2000;
constexpr std::uint16_t ChannelBusyAddress = 0x2001;
constexpr std::uint16_t OpenReadingAddress = 0x2002;
constexpr std::uint16_t DirectoryAsInputAddress = 0x2003;
constexpr std::uint16_t TargetCheckAddress = 0x2004;
constexpr std::uint16_t ReadOnlyTargetAddress = 0x2005;
constexpr std::uint16_t CreateTemporaryAddress = 0x2006;
constexpr std::uint16_t CloseAddress = 0x2007;
constexpr std::uint16_t PutInPlaceAddress = 0x2008;
constexpr std::uint16_t CutAddress = 0x2009;

bool IsChannelNumber(int channel) { return channel >= 1 && channel <= ChannelCount; }

FileChannel& FreeChannel(int channel) {
  if (!IsChannelNumber(channel)) RaiseError(ErrorNumber::IllegalFunctionCall, BadChannelAddress);
  FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  if (file.mode != ChannelMode::Closed) RaiseError(ErrorNumber::IllegalFunctionCall, ChannelBusyAddress);
  return file;
}

void StartChannel(FileChannel& file, ChannelMode mode, int descriptor, std::string hostPath) {
  file.mode = mode;
  file.descriptor = descriptor;
  file.hostPath = std::move(hostPath);
  file.buffer.resize(mode == ChannelMode::Reading ? ReadBufferSize : WriteBufferSize);
  file.begin = file.end = 0;
  file.hostEnd = false;
}

// The channel is free again; its buffer is kept for the next file.
void ResetChannel(FileChannel& file) {
  file.mode = ChannelMode::Closed;
  file.descriptor = -1;
  file.ownsDescriptor = true;
  file.hostPath.clear();
  file.temporaryPath.clear();
  file.begin = file.end = 0;
  file.spaceReserved = false;
}

bool IsDirectoryDescriptor(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// An existing target must be a file we may replace: a read-only one is
// refused here, before anything is written, and stays as it is.
void RefuseUnwritableTarget(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) != 0) {
    if (errno != ENOENT) RaiseHostError(errno, target, TargetCheckAddress);
    return;
  }
  constexpr mode_t AnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (S_ISDIR(status.st_mode) || (status.st_mode & AnyWrite) == 0)
    RaiseError(ErrorNumber::PathFileAccessError, ReadOnlyTargetAddress);
  if (access(target.c_str(), W_OK) != 0) RaiseHostError(errno, target, ReadOnlyTargetAddress);
}

// A new file beside the target, put in place by rename on a normal close.
int CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
  const std::string directory(DirectoryOfPath(target));
  static unsigned serial = 0;
  for (;;) {
    temporaryPath =
        JoinPath(directory, ".hex2kit-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".tmp");
    const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) RaiseHostError(errno, target, CreateTemporaryAddress);
  }
}

// Room set aside past the end is given back: cutting the file to its own
// size frees it.
void CutToWrittenSize(const FileChannel& file) {
  const off_t written = lseek(file.descriptor, 0, SEEK_CUR);
  if (written < 0 || ftruncate(file.descriptor, written) != 0)
    RaiseHostError(errno, file.hostPath, CutAddress);
}

void CloseDescriptor(FileChannel& file) {
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  if (file.ownsDescriptor && close(descriptor) != 0 && file.mode == ChannelMode::Writing)
    RaiseHostError(errno, file.hostPath, CloseAddress);
}

void PutInPlace(FileChannel& file) {
  if (rename(file.temporaryPath.c_str(), file.hostPath.c_str()) != 0)
    RaiseHostError(errno, file.hostPath, PutInPlaceAddress);
  file.temporaryPath.clear();
}

// Standard output gets what was written before the stop; nothing can be
// done about a failure any more.
void FlushQuietly(const FileChannel& file) {
  WriteAllToDescriptor(file.descriptor, file.buffer.data(), file.end);
}
}  // namespace

std::array<FileChannel, ChannelCount> ChannelTable;

void OpenForReading(int channel, std::string_view name) {
  FileChannel& file = FreeChannel(channel);
  std::string path = HostPathOf(name);
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) RaiseHostError(errno, path, OpenReadingAddress);
  if (IsDirectoryDescriptor(descriptor)) {
    close(descriptor);
    RaiseError(ErrorNumber::PathFileAccessError, DirectoryAsInputAddress);
  }
  StartChannel(file, ChannelMode::Reading, descriptor, std::move(path));
}

void OpenForWriting(int channel, std::string_view name) {
  FileChannel& file = FreeChannel(channel);
  std::string target = HostPathOf(name, NameUse::NewFile);
  RefuseUnwritableTarget(target);
  std::string temporaryPath;
  const int descriptor = CreateTemporaryBeside(target, temporaryPath);
  StartChannel(file, ChannelMode::Writing, descriptor, std::move(target));
  file.temporaryPath = std::move(temporaryPath);
}

void OpenStandardInput(int channel) {
  FileChannel& file = FreeChannel(channel);
  StartChannel(file, ChannelMode::Reading, STDIN_FILENO, "-");
  file.ownsDescriptor = false;
}

void OpenStandardOutput(int channel) {
  FileChannel& file = FreeChannel(channel);
  StartChannel(file, ChannelMode::Writing, STDOUT_FILENO, "-");
  file.ownsDescriptor = false;
}

void CloseFile(int channel) {
  if (!IsChannelNumber(channel)) return;
  FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  if (file.mode == ChannelMode::Closed) return;
  if (file.mode == ChannelMode::Writing) FlushChannel(file);
  if (file.spaceReserved) CutToWrittenSize(file);
  if (file.descriptor >= 0) CloseDescriptor(file);
  if (!file.temporaryPath.empty()) PutInPlace(file);
  ResetChannel(file);
}

void CloseAllFiles() {
  for (int channel = 1; channel <= ChannelCount; ++channel) CloseFile(channel);
}

void AbandonAllFiles() {
  for (FileChannel& file : ChannelTable) {
    if (file.mode == ChannelMode::Closed) continue;
    if (file.mode == ChannelMode::Writing && !file.ownsDescriptor) FlushQuietly(file);
    if (file.descriptor >= 0 && file.ownsDescriptor) close(file.descriptor);
    if (!file.temporaryPath.empty()) unlink(file.temporaryPath.c_str());
    ResetChannel(file);
  }
}

void RemoveTemporaryFiles() {
  for (const FileChannel& file : ChannelTable)
    if (!file.temporaryPath.empty()) unlink(file.temporaryPath.c_str());
}

std::uint64_t FileSizeOf(int channel) {
  if (!IsChannelNumber(channel)) return 0;
  const FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  struct stat status {};
  if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

void ReserveFileSpace(int channel, std::uint64_t bytes) {
  if (!IsChannelNumber(channel) || bytes == 0) return;
  FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  if (file.mode != ChannelMode::Writing || !file.ownsDescriptor) return;
  // The room lies past the end of the file, which keeps the size of what was
  // written; a disk that cannot set it all aside still takes what fits, and
  // whatever part was set aside is given back on closing.
  fallocate(file.descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
  file.spaceReserved = true;
}
