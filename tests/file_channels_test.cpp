/*
 * Checks reading, writing, replacing and deleting files through numbered channels, each test in a
 * directory of its own. Input is put on the disk directly and read through a channel; output goes
 * the other way and is compared with what the directory then holds. A failure is a stop, and
 * STOP_NUMBER turns it into a number to compare. Written data reaches its final name at the close,
 * while AbandonAllFiles drops it, so many tests check the older contents and the list of names.
 * The channels are shared state: a test that reuses one closes or abandons it first.
 */
#include "console/files/file_channels.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "file_test_directory.h"

namespace {
using namespace std::string_literals;

class FileChannels : public FileTestDirectory {};

// Reads with the copying reader. AtEnd has to be asked before each line, because reading past the
// end is a stop and not an empty line.
std::vector<std::string> LinesOfFile(const std::string& bytes) {
  WriteTestFile("INPUT.HEX", bytes);
  OpenForReading(HexChannel, "INPUT.HEX");
  std::vector<std::string> lines;
  std::string line;
  while (!AtEnd(HexChannel)) {
    ReadLine(HexChannel, line);
    lines.push_back(line);
  }
  // The channel is closed so that the next row can open it again on the rewritten file.
  CloseFile(HexChannel);
  return lines;
}

// CR LF is one line end, but LF CR is two, so "A\n\rB" has an empty line in the middle. A line end
// at the very end of the file starts no further line. A file of one NUL still has one line, an
// empty one, because the file was not at its end before the NUL was dropped.
TEST_F(FileChannels, LineEnds) {
  struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Rows with NUL bytes need the s suffix, or the string would stop at the first NUL. The literals
  // are split after \x1A because a following A or C would be read as a further hex digit.
  const std::vector<LineCase> cases = {
      {"A\nB\n", {"A", "B"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},  // mixed; the last line has no end
      {"A\n\rB", {"A", "", "B"}},              // LF then CR: two line ends
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"\n", {""}},
      {"A\r", {"A"}},
      {"", {}},
      {"A\0B\0\nC"s, {"AB", "C"}},  // NUL bytes dropped
      {"\0"s, {""}},
      {"A\nB\x1A"
       "C\nD\n",
       {"A", "B"}},  // 1Ah ends the last line
      {"\x1A"
       "A\n",
       {}},
  };
  for (const LineCase& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.bytes));
    EXPECT_EQ(LinesOfFile(row.bytes), row.lines);
  }
}

// A line keeps its first 32767 characters and the rest is dropped, not passed on as another line:
// of the 100000 characters 67233 vanish, and the next line read is "b".
TEST_F(FileChannels, LinesAcrossTheBufferAndOverlongLines) {
  const std::string nearlyBuffer(65535, 'x');  // its CR ends one buffer, the LF starts the next
  EXPECT_EQ(LinesOfFile(nearlyBuffer + "\r\nz"), (std::vector<std::string>{std::string(32767, 'x'), "z"}));
  const std::string longLine(100000, 'y');
  EXPECT_EQ(LinesOfFile("a\n" + longLine + "\nb"),
            (std::vector<std::string>{"a", std::string(32767, 'y'), "b"}));
}

// Reads the same file through ReadLineView. Each view is copied into a string before the next
// call, so the result does not depend on how long a view stays valid.
std::vector<std::string> LineViewsOfFile(const std::string& bytes) {
  WriteTestFile("INPUT.HEX", bytes);
  OpenForReading(HexChannel, "INPUT.HEX");
  std::vector<std::string> lines;
  while (!AtEnd(HexChannel)) lines.emplace_back(ReadLineView(HexChannel));
  CloseFile(HexChannel);
  return lines;
}

// Short lines, the usual HEX file, laid out so that one line's CR is the
// last byte of the first read and its LF the first byte of the next: the LF
// belongs to that line end and starts no empty line. A CR alone there ends
// its line just the same.
TEST_F(FileChannels, ShortLineWhoseLineEndIsSplitByTheReadBuffer) {
  const std::string shortLine = "0123456789";
  // Taking 4 off the size leaves at least 3 characters of filler, so the line before the split is
  // never empty. With a buffer of 65536 bytes, 65532 / 12 gives 5461 full lines, and 3 filler
  // characters bring the lead to 65535.
  const std::size_t fullLines = (ReadBufferSize - 4) / (shortLine.size() + 2);
  std::string lead;
  for (std::size_t i = 0; i < fullLines; ++i) lead += shortLine + "\r\n";
  lead.append(ReadBufferSize - 1 - lead.size(), 'x');
  ASSERT_EQ(lead.size() + 1, ReadBufferSize);  // the CR that follows is the buffer's last byte
  std::vector<std::string> expected(fullLines, shortLine);
  expected.push_back(lead.substr(fullLines * (shortLine.size() + 2)));
  expected.push_back("after");
  expected.push_back("last");
  // Both line ends must give the same lines. If the reader forgot the CR at the refill, the LF
  // would add an empty line before "after".
  for (const std::string& split : {"\r\n"s, "\r"s}) {
    SCOPED_TRACE(::testing::PrintToString(split));
    const std::string bytes = lead + split + "after\r\nlast";
    EXPECT_EQ(LinesOfFile(bytes), expected);
    EXPECT_EQ(LineViewsOfFile(bytes), expected);
  }
}

// The view reader takes its own path through the buffer: every line stop,
// after control bytes that are not stops, at every offset of a block, and
// across the end of the buffer, must give what the copying reader gives.
TEST_F(FileChannels, LineViewsAgreeWithCopiedLines) {
  std::vector<std::string> inputs;
  // The stop falls at offsets 2 to 42 as the length grows, which covers every position in a block
  // of 16 or 32 bytes. Tab and 19h come before it and 01h after it, control bytes that must stay
  // in the line.
  for (const std::string& stop : {"\n"s, "\r"s, "\r\n"s, "\0"s, "\x1A"s, "\n\r"s})
    for (std::size_t length = 0; length <= 40; ++length)
      inputs.push_back(std::string(length, 'A') + "\t\x19" + stop + "B\x01\nC");
  // With 65535 characters the CR is byte 65536 and the LF comes after it; with 65534 both still
  // fit in the first 65536 bytes. The third input is longer than a line may be, so both readers
  // must cut it at the same place.
  inputs.push_back(std::string(65535, 'x') + "\r\nz");
  inputs.push_back(std::string(65534, 'x') + "\r\nz\n");
  inputs.push_back("a\n" + std::string(100000, 'y') + "\nb");
  for (const std::string& bytes : inputs) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(LineViewsOfFile(bytes), LinesOfFile(bytes));
  }
}

// Room set aside for a file is a hint: the file holds what was written,
// grows past the room, and gives back what it did not use.
TEST_F(FileChannels, ReservedRoomLeavesJustWhatWasWritten) {
  // One size is far below the 1 MiB set aside, the other three times as large.
  for (const std::size_t written : {std::size_t{10}, std::size_t{3} << 20}) {
    OpenForWriting(KitChannel, "OUT.KIT");
    ReserveFileSpace(KitChannel, std::size_t{1} << 20);
    const std::string text(written, 'k');
    WriteToFile(KitChannel, text);
    CloseFile(KitChannel);
    struct stat status {};
    ASSERT_EQ(stat("OUT.KIT", &status), 0);
    EXPECT_EQ(static_cast<std::size_t>(status.st_size), written);
    // The 64 KiB allow for the file system's own rounding. For 10 bytes the limit is 65546, so a
    // reservation of 1 MiB not given back would show.
    EXPECT_LE(static_cast<std::size_t>(status.st_blocks) * 512, written + 64 * 1024);
    EXPECT_EQ(ReadTestFile("OUT.KIT"), text);
  }
}

// AtEnd is asked twice to show that asking does not step over the 1Ah. If it did, the second
// answer or the read after it could differ.
TEST_F(FileChannels, EndMarkIsNeverConsumed) {
  WriteTestFile("INPUT.HEX", "A\x1A");
  OpenForReading(HexChannel, "INPUT.HEX");
  std::string line;
  ReadLine(HexChannel, line);
  EXPECT_TRUE(AtEnd(HexChannel));
  EXPECT_TRUE(AtEnd(HexChannel));
  EXPECT_EQ(STOP_NUMBER(ReadLine(HexChannel, line)), ErrorNumber::InputPastEnd);
}

TEST_F(FileChannels, ReadingPastTheEndStops) {
  WriteTestFile("INPUT.HEX", "A\n");
  // The name is given in another case than on the disk and still finds the file.
  OpenForReading(HexChannel, "input.hex");
  std::string line;
  ReadLine(HexChannel, line);
  EXPECT_EQ(STOP_NUMBER(ReadLine(HexChannel, line)), ErrorNumber::InputPastEnd);
}

// A missing file, a missing directory and a file used as a directory are told apart from a
// directory opened as a file. Both SUB and sub exist so that the DOS row and the host row each
// find a directory under the exact name they give.
TEST_F(FileChannels, OpenFailures) {
  MakeDirectory("SUB");
  MakeDirectory("sub");
  WriteTestFile("FILE.HEX", "");
  enum Way { Reading, Writing };
  struct OpenCase {
    FileNaming naming;
    Way way;
    const char* name;
    int error;
  };
  const std::vector<OpenCase> cases = {
      {FileNaming::Dos, Reading, "MISSING.HEX", ErrorNumber::FileNotFound},
      {FileNaming::Dos, Reading, "NODIR\\X.HEX", ErrorNumber::PathNotFound},
      {FileNaming::Dos, Reading, "FILE.HEX\\X.HEX", ErrorNumber::PathNotFound},
      {FileNaming::Dos, Reading, "SUB", ErrorNumber::PathFileAccessError},
      {FileNaming::Dos, Reading, "A..HEX", ErrorNumber::BadFileName},
      {FileNaming::Dos, Reading, "A*.HEX", ErrorNumber::BadFileName},
      {FileNaming::Host, Reading, "missing.hex", ErrorNumber::FileNotFound},
      {FileNaming::Host, Reading, "nodir/x.hex", ErrorNumber::PathNotFound},
      {FileNaming::Host, Reading, "sub", ErrorNumber::PathFileAccessError},
      {FileNaming::Host, Writing, "nodir/x.kit", ErrorNumber::PathNotFound},
  };
  for (const OpenCase& row : cases) {
    SetFileNaming(row.naming);
    if (row.way == Reading) {
      EXPECT_EQ(STOP_NUMBER(OpenForReading(HexChannel, row.name)), row.error) << row.name;
    } else {
      EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, row.name)), row.error) << row.name;
    }
    // Frees the channel for the next row, whether or not the open got through.
    AbandonAllFiles();
  }
}

TEST_F(FileChannels, WrittenFileAppearsOnlyWhenClosed) {
  WriteTestFile("OUT.KIT", "older and longer contents");
  OpenForWriting(KitChannel, "OUT.KIT");
  WriteToFile(KitChannel, "$\r\n");
  WriteToFile(KitChannel, std::string(200000, 'k'));  // more than a buffer at once
  WriteToFile(KitChannel, "$");
  // 200004 bytes have been written by now, yet the older contents must still be what a reader of
  // the name sees.
  EXPECT_EQ(ReadTestFile("OUT.KIT"), "older and longer contents");
  CloseAllFiles();
  EXPECT_EQ(ReadTestFile("OUT.KIT"), "$\r\n" + std::string(200000, 'k') + "$");
  // The list of names shows that no working file is left beside the result.
  EXPECT_EQ(NamesIn(), std::set<std::string>{"OUT.KIT"});
}

TEST_F(FileChannels, NewFileGetsModeFromUmask) {
  const mode_t previous = umask(027);
  OpenForWriting(KitChannel, "NEW.KIT");
  CloseFile(KitChannel);
  // The mask belongs to the whole process, so it is put back before the ASSERT, which could leave
  // the test early. New files start from 0666, and 0666 without the bits of 027 is 0640.
  umask(previous);
  struct stat status {};
  ASSERT_EQ(stat("NEW.KIT", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FileChannels, FileInAnotherCaseIsReplacedUnderItsName) {
  WriteTestFile("prog.kit", "old");
  OpenForWriting(KitChannel, "PROG.KIT");
  WriteToFile(KitChannel, "$$");
  CloseFile(KitChannel);
  // One name in the list means that the existing file was replaced and no second one, differing
  // only in case, was made.
  EXPECT_EQ(NamesIn(), std::set<std::string>{"prog.kit"});
  EXPECT_EQ(ReadTestFile("prog.kit"), "$$");
}

// Two channels are open for writing at once and neither is closed. The new file must never appear,
// even after 100000 bytes, and the older one must keep its contents.
TEST_F(FileChannels, StopLeavesNoFileAndTheOlderOneUnchanged) {
  WriteTestFile("OLD.KIT", "older");
  OpenForWriting(KitChannel, "NEW.KIT");
  OpenForWriting(3, "OLD.KIT");
  WriteToFile(KitChannel, std::string(100000, 'n'));
  WriteToFile(3, "newer");
  AbandonAllFiles();
  EXPECT_EQ(NamesIn(), std::set<std::string>{"OLD.KIT"});
  EXPECT_EQ(ReadTestFile("OLD.KIT"), "older");
}

// The refusal has to come at the open, before any output is produced. A read-only file and a
// directory both give PathFileAccessError, unlike a read-only file system, which gives
// PermissionDenied.
TEST_F(FileChannels, ReadOnlyTargetIsRefusedAtOpen) {
  WriteTestFile("OUT.KIT", "keep me");
  chmod("OUT.KIT", 0444);
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "OUT.KIT")), ErrorNumber::PathFileAccessError);
  AbandonAllFiles();
  EXPECT_EQ(ReadTestFile("OUT.KIT"), "keep me");
  EXPECT_EQ(NamesIn(), std::set<std::string>{"OUT.KIT"});
  MakeDirectory("DIR.KIT");
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "DIR.KIT")), ErrorNumber::PathFileAccessError);
}

TEST_F(FileChannels, NoFileHandleLeft) {
  // The input exists, so that the open fails for want of a descriptor and not with FileNotFound.
  WriteTestFile("IN.HEX", "");
  rlimit previous{};
  getrlimit(RLIMIT_NOFILE, &previous);
  // dup returns the lowest free descriptor, and closing it frees it again. Descriptors must be
  // below the limit, so a limit of that number, say 5 with 0 to 4 in use, leaves none. Only the
  // soft limit is lowered, which lets the test raise it again.
  const int lowestFree = dup(0);
  close(lowestFree);
  rlimit tight = previous;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);  // the next open finds no descriptor
  setrlimit(RLIMIT_NOFILE, &tight);
  const int readError = STOP_NUMBER(OpenForReading(HexChannel, "IN.HEX"));
  const int writeError = STOP_NUMBER(OpenForWriting(KitChannel, "OUT.KIT"));
  // The limit is restored before the checks, since reporting a failure may itself need to open a
  // file.
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_EQ(readError, ErrorNumber::TooManyFiles);
  EXPECT_EQ(writeError, ErrorNumber::TooManyFiles);
}

// Closing is harmless for a channel that was never opened and for a number as high as 99, but
// writing to a closed channel is a stop.
TEST_F(FileChannels, ChannelsNotOpenAreIgnoredByClose) {
  CloseFile(HexChannel);
  CloseFile(99);
  CloseAllFiles();
  EXPECT_EQ(STOP_NUMBER(WriteToFile(KitChannel, "x")), ErrorNumber::IllegalFunctionCall);
}

// Names and patterns match in any case. The pattern passes over the directory d.tmp, so with only
// that left it counts as finding nothing, and the second *.TMP stops with FileNotFound.
TEST_F(FileChannels, DeleteByNameAndPattern) {
  WriteTestFile("dfl.tmp", "");
  WriteTestFile("a.tmp", "");
  WriteTestFile("B.TMP", "");
  WriteTestFile("c.hex", "");
  MakeDirectory("d.tmp");
  DeleteFiles("DFL.TMP");
  EXPECT_EQ(STOP_NUMBER(DeleteFiles("DFL.TMP")), ErrorNumber::FileNotFound);
  DeleteFiles("*.TMP");
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"c.hex", "d.tmp"}));
  EXPECT_EQ(STOP_NUMBER(DeleteFiles("*.TMP")), ErrorNumber::FileNotFound);
  EXPECT_EQ(STOP_NUMBER(DeleteFiles("NODIR\\*.TMP")), ErrorNumber::PathNotFound);
}

// Mounts a small file system of its own; only root may.
class FileChannelsOnOwnDisk : public FileTestDirectory {
 protected:
  void MountDisk(const char* options) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    MakeDirectory("disk");
    if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Noted at once, so that TearDown unmounts the disk whatever follows.
    mounted_ = true;
    // The older file has to be written before the remount, after which nothing can be written
    // there.
    WriteTestFile("disk/FULL.KIT", "older");
    if (options != nullptr) mount("tmpfs", "disk", "tmpfs", MS_REMOUNT | MS_RDONLY, options);
  }
  // The order matters: channels let go of their files first, then the disk is detached, and only
  // then does the base class clean up the directory that held it.
  void TearDown() override {
    AbandonAllFiles();
    if (mounted_) umount2("disk", MNT_DETACH);
    FileTestDirectory::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FileChannelsOnOwnDisk, FullDiskStopsWithDiskFull) {
  MountDisk(nullptr);
  OpenForWriting(KitChannel, "DISK\\FULL.KIT");
  const std::string chunk(4096, 'k');
  // The loop offers 4096000 bytes to a disk of 64 KiB. The close is inside STOP_NUMBER too,
  // because buffered data may meet the full disk only then.
  const int error =
      STOP_NUMBER(for (int i = 0; i < 1000; ++i) WriteToFile(KitChannel, chunk); CloseAllFiles());
  EXPECT_EQ(error, ErrorNumber::DiskFull);
  AbandonAllFiles();
  EXPECT_EQ(NamesIn("disk"), std::set<std::string>{"FULL.KIT"});
  // The failed output has to be dropped without touching the file it was meant to replace.
  EXPECT_EQ(ReadTestFile("disk/FULL.KIT"), "older");
}

// An existing file and a new one are both refused at the open, with the same error.
TEST_F(FileChannelsOnOwnDisk, ReadOnlyFileSystemIsPermissionDenied) {
  MountDisk("size=64k");
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "DISK\\FULL.KIT")), ErrorNumber::PermissionDenied);
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "DISK\\NEW.KIT")), ErrorNumber::PermissionDenied);
}
}  // namespace
