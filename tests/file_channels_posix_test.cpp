// What the channels do with what only a POSIX host has: blocks on the disk,
// the umask, the limit on open files, a small file system of the test's own.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "console/system.h"
#include "file_test_directory.h"

namespace {

class FileChannelsOnPosix : public FileTestDirectory {};

// Room set aside for a file is a hint: the file holds what was written,
// grows past the room, and gives back what it did not use (the blocks it
// takes are counted as POSIX counts them).
TEST_F(FileChannelsOnPosix, ReservedRoomLeavesJustWhatWasWritten) {
  for (const std::size_t written : {std::size_t{10}, std::size_t{3} << 20}) {
    OpenForWriting(KitChannel, "OUT.KIT");
    ReserveFileSpace(KitChannel, std::size_t{1} << 20);
    const std::string text(written, 'k');
    WriteToFile(KitChannel, text);
    CloseFile(KitChannel);
    struct stat status {};
    ASSERT_EQ(stat("OUT.KIT", &status), 0);
    EXPECT_EQ(static_cast<std::size_t>(status.st_size), written);
    EXPECT_LE(static_cast<std::size_t>(status.st_blocks) * 512, written + 64 * 1024);
    EXPECT_EQ(ReadTestFile("OUT.KIT"), text);
  }
}

TEST_F(FileChannelsOnPosix, NewFileGetsModeFromUmask) {
  const mode_t previous = umask(027);
  OpenForWriting(KitChannel, "NEW.KIT");
  CloseFile(KitChannel);
  umask(previous);
  struct stat status {};
  ASSERT_EQ(stat("NEW.KIT", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FileChannelsOnPosix, NoFileHandleLeft) {
  WriteTestFile("IN.HEX", "");
  rlimit previous{};
  getrlimit(RLIMIT_NOFILE, &previous);
  const int lowestFree = dup(0);
  close(lowestFree);
  rlimit tight = previous;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);  // the next open finds no descriptor
  setrlimit(RLIMIT_NOFILE, &tight);
  const int readError = STOP_NUMBER(OpenForReading(HexChannel, "IN.HEX"));
  const int writeError = STOP_NUMBER(OpenForWriting(KitChannel, "OUT.KIT"));
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_EQ(readError, ErrorNumber::TooManyFiles);
  EXPECT_EQ(writeError, ErrorNumber::TooManyFiles);
}

// A new listing is put in place whole: a run still reading the older one
// reads all of it, never a listing cut or rewritten under it. (Windows
// replaces no file that is open.)
TEST_F(FileChannelsOnPosix, ListingIsPutInPlaceWhole) {
  const std::string older(5000, '#');
  WriteTestFile("DFL.TMP", older);
  WriteTestFile("A.HEX", "");
  OpenExactForReading(3, "DFL.TMP");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  std::string line;
  ReadLine(3, line);
  CloseFile(3);
  EXPECT_EQ(line, older);
  EXPECT_NE(ReadTestFile("DFL.TMP").find("\r\nA        HEX "), std::string::npos) << ReadTestFile("DFL.TMP");
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"A.HEX", "DFL.TMP"})) << "nothing left beside it";
}

// Mounts a small file system of its own; only root may.
class FileChannelsOnOwnDisk : public FileTestDirectory {
 protected:
  void MountDisk(const char* options) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    MakeDirectory("disk");
    if (mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    mounted_ = true;
    WriteTestFile("disk/FULL.KIT", "older");
    if (options != nullptr) mount("tmpfs", "disk", "tmpfs", MS_REMOUNT | MS_RDONLY, options);
  }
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
  const int error =
      STOP_NUMBER(for (int i = 0; i < 1000; ++i) WriteToFile(KitChannel, chunk); CloseAllFiles());
  EXPECT_EQ(error, ErrorNumber::DiskFull);
  AbandonAllFiles();
  EXPECT_EQ(NamesIn("disk"), std::set<std::string>{"FULL.KIT"});
  EXPECT_EQ(ReadTestFile("disk/FULL.KIT"), "older");
}

TEST_F(FileChannelsOnOwnDisk, ReadOnlyFileSystemIsPermissionDenied) {
  MountDisk("size=64k");
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "DISK\\FULL.KIT")), ErrorNumber::PermissionDenied);
  EXPECT_EQ(STOP_NUMBER(OpenForWriting(KitChannel, "DISK\\NEW.KIT")), ErrorNumber::PermissionDenied);
}
}  // namespace
