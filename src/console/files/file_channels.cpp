// Files by channel number: opening, closing and giving up.
#include "console/files/file_channels.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "console/files/dos_names.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"
#include "console/files/input_wait.h"
#include "console/files/temporary_files.h"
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
constexpr std::uint16_t BlockDeviceTargetAddress = 0x200B;
constexpr std::uint16_t OpenInPlaceAddress = 0x200C;

// A FIFO that no one reads yet is looked at this often for a reader.
constexpr int ReaderWaitMillis = 20;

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
  file.begin = file.end = file.heldBack = 0;
  file.hostEnd = false;
  file.waitsForInput = mode == ChannelMode::Reading && !ReadsWithoutWaiting(descriptor);
  file.waitsForOutput = mode == ChannelMode::Writing && descriptor >= 0 && !WritesWithoutWaiting(descriptor);
  file.unnamed = file.inPlace = false;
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
  file.begin = file.end = file.heldBack = 0;
  file.waitsForInput = file.waitsForOutput = file.unnamed = file.inPlace = false;
  file.written = file.roomLimit = file.roomEnd = 0;
}

bool IsDirectoryDescriptor(int descriptor) {
  const std::optional<HostFileStatus> status = StatusOfHostFile(descriptor);
  return status && status->isDirectory;
}

// What is at the target now, through a link; nothing when there is nothing.
std::optional<HostFileStatus> StatusOfTarget(const std::string& target) {
  std::optional<HostFileStatus> status = StatusOfHostPath(target, FollowLink::Yes);
  if (!status && errno != ENOENT) RaiseHostError(errno, target, TargetCheckAddress);
  return status;
}

// An existing target must be a file we may replace: a read-only one is
// refused here, before anything is written, and stays as it is. A disk is
// never replaced nor written over.
void RefuseUnwritableTarget(const std::string& target, const HostFileStatus& status) {
  if (status.isDirectory)
    RaiseErrorWithCause(ErrorNumber::PathFileAccessError, ReadOnlyTargetAddress, target, "is a directory");
  if (status.isBlockDevice)
    RaiseErrorWithCause(ErrorNumber::PathFileAccessError, BlockDeviceTargetAddress, target,
                        "is a block device");
  if (status.isReadOnly)
    RaiseErrorWithCause(ErrorNumber::PathFileAccessError, ReadOnlyTargetAddress, target, "permission denied");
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

// A directory this process may not write in is named as the cause.
[[noreturn]] void RaiseCreateError(int hostError, const std::string& target) {
  if (hostError != EACCES && hostError != EPERM) RaiseHostError(hostError, target, CreateTemporaryAddress);
  RaiseErrorWithCause(ErrorNumberOfHostError(hostError), CreateTemporaryAddress, "",
                      "cannot write in " + std::string(DirectoryOfPath(target)));
}

// A named file beside the target, where the file system makes no unnamed
// one; put in place by rename on a normal close. Its name is on the channel
// (where the ending signals look) before a signal can come in.
void CreateTemporaryBeside(FileChannel& file) {
  for (;;) {
    std::string name = TemporaryNameBeside(file.hostPath);
    const SignalsHeld held;
    const int descriptor = CreateNewHostFile(name);
    if (descriptor >= 0) {
      file.descriptor = descriptor;
      file.temporaryPath = std::move(name);
      return;
    }
    if (errno != EEXIST) RaiseCreateError(errno, file.hostPath);
  }
}

// The file that will replace the target: unnamed where the file system
// allows, else named. A replaced file of this user keeps its permission
// bits; a new one has those of the umask.
void CreateReplacement(FileChannel& file) {
  file.descriptor = CreateUnnamedFile(std::string(DirectoryOfPath(file.hostPath)));
  file.unnamed = file.descriptor >= 0;
  if (!file.unnamed) CreateTemporaryBeside(file);
  MarkInUse(file.descriptor);
  if (std::uint32_t bits = 0; KeptPermissionBits(file.hostPath, bits))
    SetPermissionBits(file.descriptor, bits);
}

bool WaitsForReader(int hostError, const HostFileStatus& status) {
  return hostError == EINTR || (hostError == ENXIO && !status.isSocket);
}

// A device, a FIFO or a socket is written into as it is, as a shell's
// redirection would; a FIFO no one reads yet is waited on until one does.
int OpenTargetInPlace(const std::string& target, const HostFileStatus& status) {
  for (;;) {
    const int descriptor = OpenOutputWithoutWaiting(target.c_str());
    if (descriptor >= 0) return descriptor;
    if (errno == ENXIO && status.isSocket)
      RaiseErrorWithCause(ErrorNumber::PathFileAccessError, OpenInPlaceAddress, target, "is a socket");
    if (!WaitsForReader(errno, status)) RaiseHostError(errno, target, OpenInPlaceAddress);
    StopIfBreakRequested();
    PauseUnlessWoken(ReaderWaitMillis);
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

// Standard output (or a device) gets what was written before the stop,
// but for the bytes held back, unless a break stops the writing; nothing
// can be done about a failure any more.
void FlushQuietly(FileChannel& file) {
  WriteOut(file, file.buffer.data(), file.end - file.heldBack);
  file.end = file.heldBack = 0;
}

// The channel is closed and what it wrote is thrown away, but for what a
// file written in place already holds.
void GiveUpChannel(FileChannel& file, bool flush) {
  if (flush && file.mode == ChannelMode::Writing && file.inPlace) FlushQuietly(file);
  // An unnamed file vanishes with its descriptor.
  if (file.descriptor >= 0 && file.ownsDescriptor) CloseHostFile(file.descriptor);
  const SignalsHeld held;
  if (!file.temporaryPath.empty()) RemoveHostFile(file.temporaryPath);
  ResetChannel(file);
}

// A file is written beside `target`, to replace it when it is closed.
void OpenReplacement(FileChannel& file, std::string target) {
  StartChannel(file, ChannelMode::Writing, -1, std::move(target));
  try {
    CreateReplacement(file);
  } catch (...) {
    GiveUpChannel(file, false);  // a failed open leaves the channel free and nothing behind
    throw;
  }
}

void OpenHostPathForReading(int channel, std::string path) {
  FileChannel& file = FreeChannel(channel);
  const int descriptor = OpenWithoutWaiting(path.c_str());
  if (descriptor < 0) RaiseHostError(errno, path, OpenReadingAddress);
  if (IsDirectoryDescriptor(descriptor)) {
    CloseHostFile(descriptor);
    RaiseErrorWithCause(ErrorNumber::PathFileAccessError, DirectoryAsInputAddress, path, "is a directory");
  }
  StartChannel(file, ChannelMode::Reading, descriptor, std::move(path));
}
}  // namespace

std::array<FileChannel, ChannelCount> ChannelTable;

void OpenForReading(int channel, std::string_view name) {
  OpenHostPathForReading(channel, FailuresAbout(name, [name] { return HostPathOf(name); }));
}

void OpenExactForReading(int channel, std::string_view name) {
  OpenHostPathForReading(channel, ExactHostPathOf(name));
}

void OpenExactForReplacing(int channel, std::string_view name) {
  FileChannel& file = FreeChannel(channel);
  std::string target = ExactHostPathOf(name);
  RemoveLeftoversOfEndedRuns(std::string(DirectoryOfPath(target)));
  OpenReplacement(file, std::move(target));
}

void OpenForWriting(int channel, std::string_view name) {
  FileChannel& file = FreeChannel(channel);
  std::string target = FailuresAbout(name, [name] { return HostPathOf(name, NameUse::NewFile); });
  const std::optional<HostFileStatus> status = StatusOfTarget(target);
  if (status && status->isStream) {
    const int descriptor = OpenTargetInPlace(target, *status);
    StartChannel(file, ChannelMode::Writing, descriptor, std::move(target));
    file.inPlace = true;
    return;
  }
  if (status) RefuseUnwritableTarget(target, *status);
  RemoveLeftoversOfEndedRuns(std::string(DirectoryOfPath(target)));
  OpenReplacement(file, std::move(target));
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
  file.inPlace = true;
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

void AbandonAllFiles(AbandonCause cause) {
  for (FileChannel& file : ChannelTable)
    if (file.mode != ChannelMode::Closed) GiveUpChannel(file, cause == AbandonCause::Failure);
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
