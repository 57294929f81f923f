// The files on the ways a run can end: a break inside a read that blocks
// or never ends, a file being written that has no name until it is put in
// place, the permission bits of a replaced file, the room set aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "console/files/file_channels.h"
#include "console/stop/break_signal.h"
#include "file_test_directory.h"

namespace {
using namespace std::chrono_literals;

// Seventeen characters and a two-byte line end make 19 bytes, the count the sparse file test
// expects from its write.
const std::string FirstRecord = ":0300000002000CEF\r\n";

// The base class makes a new directory current, so the bare names in these tests are files of that
// test alone.
class FileEndings : public FileTestDirectory {
 protected:
  void SetUp() override {
    FileTestDirectory::SetUp();
    // Has to follow the base SetUp, which selects Dos naming.
    SetFileNaming(FileNaming::Host);
  }
  void TearDown() override {
    // Joined before the request is cleared: a thread still sleeping could otherwise leave its
    // break to the next test. Destroying a joinable thread would also terminate the program.
    if (requester_.joinable()) requester_.join();
    TakeBreakRequest();  // none left for the next test
    FileTestDirectory::TearDown();
  }
  // A break requested from outside while the test's read is under way.
  void RequestBreakAfter(std::chrono::milliseconds delay) {
    // One call per test: assigning to a thread that is still joinable terminates the program.
    requester_ = std::thread([delay] {
      std::this_thread::sleep_for(delay);
      RequestBreak();
    });
  }

 private:
  std::thread requester_;
};

// False means that the statement ran to its end. An exception other than BreakStop passes through
// and fails the test.
bool StopsWithBreak(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const BreakStop&) {
    return true;
  }
  return false;
}

TEST_F(FileEndings, BreakEndsAReadThatBlocks) {
  ASSERT_EQ(mkfifo("SLOW.HEX", 0600), 0);
  OpenForReading(HexChannel, "SLOW.HEX");
  // The reading end must be open first. Opening a FIFO for writing alone waits for a reader, and
  // this one thread would wait for itself.
  const int writer = open("SLOW.HEX", O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, FirstRecord.data(), FirstRecord.size()), static_cast<ssize_t>(FirstRecord.size()));
  std::string line;
  ReadLine(HexChannel, line);
  EXPECT_EQ(line + "\r\n", FirstRecord);
  RequestBreakAfter(50ms);
  // The open writer means that the empty pipe has not ended, so this read gets neither data nor an
  // end and only the break can finish it.
  EXPECT_TRUE(StopsWithBreak([&] { ReadLine(HexChannel, line); })) << "the writer is still there";
  EXPECT_FALSE(BreakRequested()) << "the break was delivered";
  close(writer);
}

TEST_F(FileEndings, BreakEndsALineThatNeverEnds) {
  // The device gives zero bytes without end and never a line feed. No single read waits here,
  // unlike the FIFO, so the break must be noticed while bytes keep coming.
  OpenForReading(HexChannel, "/dev/zero");
  RequestBreakAfter(50ms);
  std::string line;
  EXPECT_TRUE(StopsWithBreak([&] { ReadLine(HexChannel, line); }));
}

TEST_F(FileEndings, BreakRequestedBeforeTheFirstReadEndsIt) {
  WriteTestFile("A.HEX", FirstRecord);
  OpenForReading(HexChannel, "A.HEX");
  RequestBreak();
  // Asking for the end is enough to need a read, so the pending break surfaces here and not only
  // in ReadLine.
  EXPECT_TRUE(StopsWithBreak([] { AtEnd(HexChannel); }));
}

TEST_F(FileEndings, BreakBeforeTheCloseKeepsTheOlderFile) {
  WriteTestFile("A.KIT", "older");
  OpenForWriting(KitChannel, "A.KIT");
  WriteToFile(KitChannel, "$$");
  RequestBreak();
  // The break arrives with the new text written but not yet in place. Abandoning the channels
  // afterwards must leave neither the new text nor a stray file.
  EXPECT_TRUE(StopsWithBreak([] { CloseAllFiles(); }));
  AbandonAllFiles();
  EXPECT_EQ(ReadTestFile("A.KIT"), "older");
  EXPECT_EQ(NamesIn(), std::set<std::string>{"A.KIT"});
}

// The open does not wait for a writer, and the first read does: the FIFO
// has not ended before anyone wrote to it.
TEST_F(FileEndings, FifoWithoutAWriterWaitsForOne) {
  ASSERT_EQ(mkfifo("LATE.HEX", 0600), 0);
  OpenForReading(HexChannel, "LATE.HEX");
  std::thread writer([] {
    std::this_thread::sleep_for(50ms);
    const int descriptor = open("LATE.HEX", O_WRONLY);
    [[maybe_unused]] const ssize_t written = write(descriptor, "A\r\n", 3);
    close(descriptor);
  });
  // Called while the writer still sleeps, so an empty pipe without a writer must not count as
  // ended.
  EXPECT_FALSE(AtEnd(HexChannel));
  std::string line;
  ReadLine(HexChannel, line);
  EXPECT_EQ(line, "A");
  // The three bytes are used up, so the end is reached once the writer has closed its descriptor.
  EXPECT_TRUE(AtEnd(HexChannel));
  writer.join();
}

// Asks the file system by trying. The probe file never gets a name, so closing it leaves nothing
// behind in the directory that the test lists.
bool UnnamedFilesHere() {
  const int descriptor = open(".", O_TMPFILE | O_WRONLY, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

TEST_F(FileEndings, WrittenFileHasNoNameUntilItIsPutInPlace) {
  if (!UnnamedFilesHere()) GTEST_SKIP() << "this file system has no unnamed files";
  WriteTestFile("OLD.KIT", "older");
  OpenForWriting(KitChannel, "NEW.KIT");
  OpenForWriting(3, "OLD.KIT");
  // 3 MiB, so the listing below is taken with data already out of the buffer and not merely before
  // the first write.
  WriteToFile(KitChannel, std::string(3 << 20, 'n'));  // flushed to the host
  WriteToFile(3, "newer");
  EXPECT_EQ(NamesIn(), std::set<std::string>{"OLD.KIT"}) << "nothing beside the older file, even if killed";
  CloseAllFiles();
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"NEW.KIT", "OLD.KIT"}));
  EXPECT_EQ(ReadTestFile("OLD.KIT"), "newer");
  EXPECT_EQ(ReadTestFile("NEW.KIT").size(), std::size_t{3} << 20);
}

TEST_F(FileEndings, ReplacedFileKeepsItsPermissionBits) {
  // The mask belongs to the whole process, hence the saved value. Under 022 a file created with
  // 0666 gets 0644, which is none of the modes tried, so a default mode cannot pass for a kept
  // one.
  const mode_t previous = umask(022);
  for (const mode_t bits : {0640U, 0600U, 0604U, 0755U, 0200U}) {
    WriteTestFile("OUT.KIT", "older");
    chmod("OUT.KIT", bits);
    OpenForWriting(KitChannel, "OUT.KIT");
    WriteToFile(KitChannel, "$$");
    CloseFile(KitChannel);
    struct stat status {};
    ASSERT_EQ(stat("OUT.KIT", &status), 0);
    // st_mode also carries the file type; 0777 leaves the nine permission bits.
    EXPECT_EQ(status.st_mode & 0777, bits) << std::oct << bits;
    EXPECT_EQ(ReadTestFile("OUT.KIT"), "$$");
  }
  umask(previous);
}

TEST_F(FileEndings, SymbolicLinkIsReplacedNotWrittenThrough) {
  WriteTestFile("ELSEWHERE.TXT", "keep me");
  ASSERT_EQ(symlink("ELSEWHERE.TXT", "LINK.KIT"), 0);
  OpenForWriting(KitChannel, "LINK.KIT");
  WriteToFile(KitChannel, "$$");
  CloseFile(KitChannel);
  struct stat status {};
  // lstat looks at the link itself. stat would follow it and report a regular file even if the
  // link were still there.
  ASSERT_EQ(lstat("LINK.KIT", &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(ReadTestFile("LINK.KIT"), "$$");
  EXPECT_EQ(ReadTestFile("ELSEWHERE.TXT"), "keep me");
}

TEST_F(FileEndings, NameTooLongForTheFileSystemIsBadFileName) {
  // 304 characters, above the 255 that common file systems allow for one name. The third call
  // below puts the long name in the directory part.
  const std::string name = std::string(300, 'L') + ".HEX";
  EXPECT_EQ(STOP_NUMBER(OpenForReading(HexChannel, name)), ErrorNumber::BadFileName);
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, name)), ErrorNumber::BadFileName);
  EXPECT_EQ(STOP_NUMBER(OpenForReading(HexChannel, name + "/A.HEX")), ErrorNumber::BadFileName);
  EXPECT_EQ(NamesIn(), std::set<std::string>{});
}

// st_blocks counts units of 512 bytes whatever the block size of the file system, and includes
// room allocated beyond the end of the file.
std::uint64_t DiskBytesOf(int descriptor) {
  struct stat status {};
  fstat(descriptor, &status);
  return static_cast<std::uint64_t>(status.st_blocks) * 512;
}

// However much room is asked for, what is set aside stays a bounded step
// ahead of what was written.
TEST_F(FileEndings, RoomIsSetAsideInBoundedSteps) {
  constexpr std::uint64_t MiB = 1 << 20;
  OpenForWriting(KitChannel, "OUT.KIT");
  ReserveFileSpace(KitChannel, 4096 * MiB);
  // Channels count from 1 and the table from 0. The descriptor is good only until CloseFile, so
  // the last measurement goes by name.
  const int descriptor = ChannelTable[KitChannel - 1].descriptor;
  EXPECT_LE(DiskBytesOf(descriptor), 17 * MiB);
  WriteToFile(KitChannel, std::string(40 * MiB, 'k'));
  // 40 MiB written plus one step of at most 17 MiB, far from the 4096 MiB asked for.
  EXPECT_LE(DiskBytesOf(descriptor), 40 * MiB + 17 * MiB);
  CloseFile(KitChannel);
  struct stat status {};
  ASSERT_EQ(stat("OUT.KIT", &status), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(status.st_size), 40 * MiB);
  EXPECT_LE(static_cast<std::uint64_t>(status.st_blocks) * 512, 40 * MiB + MiB)
      << "the room left is given back";
}

TEST_F(FileEndings, BytesPresentLeaveOutTheHolesOfASparseFile) {
  const int descriptor = open("SPARSE.HEX", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(descriptor, 0);
  // Gives a length of 1 GiB without writing data; the record then fills 19 bytes at the start. A
  // count taken from the length would fail the 1 MiB limit below.
  ASSERT_EQ(ftruncate(descriptor, off_t{1} << 30), 0);
  ASSERT_EQ(pwrite(descriptor, FirstRecord.data(), FirstRecord.size(), 0), 19);
  close(descriptor);
  OpenForReading(HexChannel, "SPARSE.HEX");
  EXPECT_LE(BytesPresentIn(HexChannel), std::uint64_t{1} << 20);
  CloseFile(HexChannel);
  WriteTestFile("FULL.HEX", std::string(100000, 'x'));
  OpenForReading(HexChannel, "FULL.HEX");
  // 100000 is no multiple of 512, so the blocks on disk hold more than the file: the count must
  // not exceed the length.
  EXPECT_EQ(BytesPresentIn(HexChannel), 100000u);
}

}  // namespace
