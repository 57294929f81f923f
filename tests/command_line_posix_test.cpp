// The command line on a small file system of the test's own, which only a
// POSIX host can mount.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "convert_test_files.h"

namespace {

const std::string OlderKit = "an older KIT file\r\n";

class CommandLineOnPosix : public testing::Test {
 protected:
  std::string Path(std::string_view name) const { return directory / name; }
  ScratchDirectory directory;
};

TEST_F(CommandLineOnPosix, FullDiskLeavesTheOlderKitFile) {
  if (geteuid() != 0) GTEST_SKIP() << "a small file system needs root";
  const std::string mountPoint = Path("small");
  std::filesystem::create_directory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  std::string hex;
  // 1000 lines of 45 characters take 45,000 of the 65,536 bytes: the input fits, and the KIT text
  // beside it is to run out of room.
  for (int record = 0; record < 1000; ++record) hex += ":10000000000102030405060708090A0B0C0D0E0F00\r\n";
  WriteTestFile(mountPoint + "/T.HEX", hex);
  WriteTestFile(mountPoint + "/T.KIT", OlderKit);
  const CommandOutcome outcome = RunHex2kit({mountPoint + "/T.HEX"});
  // The file and the entries are read before the unmount takes them out of reach; the checks wait
  // until after it.
  const auto kit = ReadTestFileIfAny(mountPoint + "/T.KIT");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mountPoint)) ++entries;
  // MNT_DETACH takes the mount out of the tree even when something still holds it open, so the
  // scratch directory is free of it.
  umount2(mountPoint.c_str(), MNT_DETACH);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "hex2kit: " + mountPoint + "/T.HEX: Disk full\n");
  EXPECT_EQ(kit, OlderKit);
  // The two are T.HEX and T.KIT.
  EXPECT_EQ(entries, 2U) << "a temporary file was left behind";
}

}  // namespace
