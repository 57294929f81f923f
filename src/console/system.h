// System services: files by channel number and the shell command, with the
// errors and the ways the program ends (console/stop/errors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/stop/errors.h"

// ---- Files ----------------------------------------------------------------

// How names given to the file services are read: as DOS names over the host
// directory (the screen run), or as host paths used as they are. A mode gets
// its naming from where it starts (driver/mode_start.h).
enum class FileNaming : std::uint8_t { Dos, Host };
void SetFileNaming(FileNaming naming);
FileNaming FileNamingInForce();

inline constexpr int HexChannel = 1;
inline constexpr int KitChannel = 2;

void OpenForReading(int channel, std::string_view name);
// The file is written beside `name` as a file without a name (or, where the
// file system has none, under a temporary name) and put in place when it is
// closed normally, keeping the permission bits of the file of this user it
// replaces (but for write bits for others that the umask takes away); a run
// that stops, or is killed, leaves the old file as it was. A character
// device, a FIFO or a socket at `name` is written into as it is.
void OpenForWriting(int channel, std::string_view name);
// Channel reads standard input / writes standard output.
void OpenStandardInput(int channel);
void OpenStandardOutput(int channel);

// True when nothing is left to read or the next byte is 1Ah.
bool AtEnd(int channel);
// True when the next byte is 1Ah and the file holds more after it, which
// is then never read.
bool BytesAfterEndOfFileMark(int channel);
// The next line without its line end (LF, CR LF or CR); NUL bytes dropped.
void ReadLine(int channel, std::string& line);
// The same line as a view, valid until the channel is next used: no copy
// for the usual line that lies whole in the read buffer.
std::string_view ReadLineView(int channel);
// What the last line read from a channel does not show: where its first
// NUL byte was dropped, and whether it stopped at a 1Ah rather than a line
// end.
struct LineMarks {
  std::size_t firstNulColumn = 0;  // 1-based in the line as the file holds it; 0: none
  bool endedAtEndMark = false;
};
LineMarks LastLineMarks(int channel);
// A plain file being read, read anywhere (by worker threads): where its
// next byte lies while its buffer holds none; -1 for any other channel.
std::int64_t UnbufferedPosition(int channel);
// The bytes at `offset`, leaving the channel as it is: from any thread,
// while the channel is not closed. The count read, 0 at the end, -1 when
// the host fails (a read of the channel's own then says why).
std::ptrdiff_t ReadBytesAt(int channel, char* bytes, std::size_t count, std::uint64_t offset);
// The channel reads on from `offset`, for a channel with a position.
void ReadOnFrom(int channel, std::uint64_t offset);
void WriteToFile(int channel, std::string_view text);
// Room for `count` bytes (no more than a line) after what is buffered for
// the channel, to be filled in place and then added by FillRoom: a text
// made there needs no copy. The last `heldBack` bytes of those filled in
// are not yet meant to be written: a stop that flushes what a channel
// written in place buffered leaves them out, until the channel's next write
// (or ReplaceLastByteWritten) decides them.
char* RoomToWrite(int channel, std::size_t count);
void FillRoom(int channel, std::size_t count, std::size_t heldBack = 0);
// Replaces the last byte written to the channel, which is still buffered
// when nothing was written after it, by `text`.
void ReplaceLastByteWritten(int channel, std::string_view text);
// A long text (a block of KIT lines) handed to the host as it lies, in one
// write with what is buffered before it, but for its last `heldBack` bytes
// (at least its last byte, for ReplaceLastByteWritten), which stay buffered
// and are held back as FillRoom holds them. The `roomBefore` bytes before
// `text` are free for what is buffered to be put in front when it fits; a
// short text is buffered as WriteToFile does.
inline constexpr std::size_t BlockRoomBefore = 64;
void WriteBlockToFile(int channel, char* text, std::size_t size, std::size_t roomBefore,
                      std::size_t heldBack);
// A file being written is put in place, unless a break was requested before
// (BreakStop, break_signal.h): then it is left for AbandonAllFiles.
void CloseFile(int channel);
// The bytes of the file being read that lie on the disk: its size, less
// the holes of a sparse file; 0 when it is not a plain file.
std::uint64_t BytesPresentIn(int channel);
// Lets room be set aside on the disk for up to `bytes` of a file being
// written, a bounded step at a time as it grows, so that it is found in few
// pieces rather than bit by bit. Only a hint: the file holds just what was
// written, grows past the room as it needs, and what was not used is given
// back when it is closed; a disk without the room fails only the writes
// that do not fit.
void ReserveFileSpace(int channel, std::uint64_t bytes);
// Writes out what is buffered and closes every channel; files being written
// are put in place.
void CloseAllFiles();
// Closes every channel after a failure: files being written are thrown
// away; standard output, a device or a FIFO written into as it is gets what
// was written before the failure, but nothing more after a break.
enum class AbandonCause : std::uint8_t { Failure, Break };
void AbandonAllFiles(AbandonCause cause = AbandonCause::Failure);
// Removes the temporary files of the files being written, and nothing
// else; safe in a signal handler that is about to end the process.
void RemoveTemporaryFiles();

// Standard input, output and error carry their bytes as they are, with no
// line ends translated (the C library of Windows would).
void UseExactStandardStreams();

// True when both host paths name one existing file.
bool IsSameHostFile(const std::string& first, const std::string& second);

// When the last component of `name` reaches its host file through a short
// alias (a name the listing made up for a long name or for one of case
// twins), the host name of that file; else "", also for a name that cannot
// be looked up.
std::string AliasedHostName(std::string_view name);
// The KIT name of a HEX file `name` reached through a short alias: its
// directory part as given, then the host file's name with ".hex" replaced by
// ".KIT" (AVR-BL~2.HEX standing for avr-blink328.hex gives avr-blink328.KIT).
// A plain name whose KIT name would be an aliased file's (prog.HEX typed
// beside the case twins PROG.HEX and prog.hex) gets that KIT name upper-cased
// (PROG.KIT), the file's own. "" for every other name.
std::string KitNameThroughAlias(std::string_view name);

// Deletes every file matching the DOS pattern ("*" and "?" allowed).
void DeleteFiles(std::string_view pattern);

// The listing file, which stands for nothing of the user's: opened, written
// and removed under its name exactly as spelt, never a file that differs
// from it only in case. It is written whole under a temporary name and put
// in place at the close (replacing whatever was there, a link itself,
// never what it names), so a reader never finds half of it; one already
// gone is no error to remove.
void OpenExactForReading(int channel, std::string_view name);
void OpenExactForReplacing(int channel, std::string_view name);
void RemoveExactFile(std::string_view name);

// Carries out a shell command line; "DIR pattern >file" is the one it knows.
void RunShellCommand(std::string_view commandLine);
