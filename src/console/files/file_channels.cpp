// Files by channel number: opening, closing and giving up.
#include "console/files/file_channels.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/files/host_write.h"
#include "console/files/input_wait.h"
#include "console/files/written_file.h"
#include "console/stop/break_signal.h"
#include "console/stop/signal_owner.h"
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
constexpr std::uint16_t NameAddress = 0x200A;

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
  file.waitsForInput = mode == ChannelMode::Reading && !ReadsWithoutWaiting(descriptor);
  file.unnamed = false;
  file.written = file.roomLimit = file.roomEnd = 0;
  file.lastLineMarks = {};
}

// The channel is free again; its buffer is kept for the next file.
void ResetChannel(FileChannel& file) {
  file.mode = ChannelMode::Closed;
  file.descriptor = -1;
  file.ownsDescriptor = true;
  file.hostPath.clear();
  file.temporaryPath.clear();
  file.begin = file.end = 0;
  file.waitsForInput = file.unnamed = false;
  file.written = file.roomLimit = file.roomEnd = 0;
}

bool IsDirectoryDescriptor(int descriptor) {
  const std::optional<HostFileStatus> status = StatusOfHostFile(descriptor);
  return status && status->isDirectory;
}

// An existing target must be a file we may replace: a read-only one is
// refused here, before anything is written, and stays as it is.
void RefuseUnwritableTarget(const std::string& target) {
  const std::optional<HostFileStatus> status = StatusOfHostPath(target, FollowLink::Yes);
  if (!status) {
    if (errno != ENOENT) RaiseHostError(errno, target, TargetCheckAddress);
    return;
  }
  if (status->isDirectory || status->isReadOnly)
    RaiseErrorAbout(ErrorNumber::PathFileAccessError, ReadOnlyTargetAddress, target);
  if (!MayWriteHostFile(target)) RaiseHostError(errno, target, ReadOnlyTargetAddress);
}

// Holds the signals back while the state a handler reads (the temporary
// name) and the disk disagree.
struct SignalsHeld {
  SignalsHeld() { HoldSignals(); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { LetSignalsIn(); }
};

std::string TemporaryNameBeside(const std::string& target) {
  static unsigned serial = 0;
  return JoinPath(DirectoryOfPath(target), ".hex2kit-" + std::to_string(HostProcessNumber()) + "-" +
                                               std::to_string(++serial) + ".tmp");
}

// A named file beside the target, where the file system makes no unnamed
// one; put in place by rename on a normal close.
int CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
  const SignalsHeld held;
  for (;;) {
    std::string name = TemporaryNameBeside(target);
    const int descriptor = CreateNewHostFile(name);
    if (descriptor >= 0) {
      temporaryPath = std::move(name);
      return descriptor;
    }
    if (errno != EEXIST) RaiseHostError(errno, target, CreateTemporaryAddress);
  }
}

// The unnamed file gets a temporary name beside the target; the rename in
// PutInPlace then replaces an older file in one step, as linking cannot.
void NameBesideTarget(FileChannel& file) {
  for (;;) {
    std::string name = TemporaryNameBeside(file.hostPath);
    const int failure = NameUnnamedFile(file.descriptor, name);
    if (failure == 0) {
      file.temporaryPath = std::move(name);
      file.unnamed = false;
      return;
    }
    if (failure != EEXIST) RaiseHostError(failure, file.hostPath, NameAddress);
  }
}

// Room set aside past the end is given back: cutting the file to its own
// size (where the writes have left it) frees it.
void CutToWrittenSize(const FileChannel& file) {
  if (!CutHostFile(file.descriptor)) RaiseHostError(errno, file.hostPath, CutAddress);
}

void CloseDescriptor(FileChannel& file) {
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  if (file.ownsDescriptor && !CloseHostFile(descriptor) && file.mode == ChannelMode::Writing)
    RaiseHostError(errno, file.hostPath, CloseAddress);
}

void PutInPlace(FileChannel& file) {
  if (!MoveHostFileInPlace(file.temporaryPath, file.hostPath))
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
  std::string path = FailuresAbout(name, [name] { return HostPathOf(name); });
  const int descriptor = OpenWithoutWaiting(path.c_str());
  if (descriptor < 0) RaiseHostError(errno, path, OpenReadingAddress);
  if (IsDirectoryDescriptor(descriptor)) {
    CloseHostFile(descriptor);
    RaiseErrorAbout(ErrorNumber::PathFileAccessError, DirectoryAsInputAddress, path);
  }
  StartChannel(file, ChannelMode::Reading, descriptor, std::move(path));
}

void OpenForWriting(int channel, std::string_view name) {
  FileChannel& file = FreeChannel(channel);
  std::string target = FailuresAbout(name, [name] { return HostPathOf(name, NameUse::NewFile); });
  RefuseUnwritableTarget(target);
  std::string temporaryPath;
  int descriptor = CreateUnnamedFile(std::string(DirectoryOfPath(target)));
  const bool unnamed = descriptor >= 0;
  if (!unnamed) descriptor = CreateTemporaryBeside(target, temporaryPath);
  // A replaced file keeps its permission bits; a new one has those of the umask.
  if (std::uint32_t bits = 0; PermissionBitsOf(target, bits)) SetPermissionBits(descriptor, bits);
  StartChannel(file, ChannelMode::Writing, descriptor, std::move(target));
  file.temporaryPath = std::move(temporaryPath);
  file.unnamed = unnamed;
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
  if (file.roomEnd > 0) CutToWrittenSize(file);
  const SignalsHeld held;
  // The last moment a break can still keep an older file: past it, the new
  // one is in place and the run has done its work.
  if (file.mode == ChannelMode::Writing) StopIfBreakRequested();
  if (file.unnamed) NameBesideTarget(file);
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
    // An unnamed file vanishes with its descriptor.
    if (file.descriptor >= 0 && file.ownsDescriptor) CloseHostFile(file.descriptor);
    const SignalsHeld held;
    if (!file.temporaryPath.empty()) RemoveHostFile(file.temporaryPath);
    ResetChannel(file);
  }
}

void RemoveTemporaryFiles() {
  for (const FileChannel& file : ChannelTable)
    if (!file.temporaryPath.empty()) RemoveHostFile(file.temporaryPath);
}

std::uint64_t BytesPresentIn(int channel) {
  if (!IsChannelNumber(channel)) return 0;
  const FileChannel& file = ChannelTable[static_cast<std::size_t>(channel - 1)];
  return file.descriptor < 0 ? 0 : AllocatedBytesOf(file.descriptor);
}
