// The files on the Windows file system: paths with drive letters and
// backslashes, names that fold case, and the system's own 8.3 names; the
// manual shown by --manual.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "console/files/dos_names.h"
#include "console/files/host_files.h"
#include "convert_test_files.h"
#include "file_test_directory.h"

namespace {

// A separator that is the root stays in the result: "C:" without it would mean the drive's current
// directory, not its root. A bare name gives ".", and the last separator of either kind ends the
// directory.
TEST(WindowsPaths, DirectoryOfAPathKeepsItsRoot) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"prog.hex", "."},
      {"sub\\prog.hex", "sub"},
      {"sub/prog.hex", "sub"},
      {"C:\\prog.hex", "C:\\"},
      {"C:/prog.hex", "C:/"},
      {"\\prog.hex", "\\"},
      {"C:\\a\\b\\p.hex", "C:\\a\\b"},
      {"a\\b/c.hex", "a\\b"},
  };
  for (const auto& row : cases) EXPECT_EQ(DirectoryOfPath(row.path), row.directory) << row.path;
}

class WindowsFiles : public FileTestDirectory {};

// The system answers to a name of its own making too; only the aliases of
// the listing may open a long-named file.
TEST_F(WindowsFiles, SystemShortNameIsNotAnAliasOfTheListing) {
  WriteTestFile("avr-blink328-eeprom.hex", "eeprom");
  WriteTestFile("avr-blink328.hex", "flash");
  // Both names shorten to AVR-BL, so the number after the tilde is what tells them apart.
  EXPECT_EQ(HostPathOf("AVR-BL~1.HEX"), "avr-blink328-eeprom.hex");
  EXPECT_EQ(HostPathOf("AVR-BL~2.HEX"), "avr-blink328.hex");
  wchar_t shortName[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(L"avr-blink328.hex", shortName, MAX_PATH);
  // Zero means the call failed; a length of MAX_PATH or more means the buffer was too small.
  // Neither leaves a name to test with.
  if (length == 0 || length >= MAX_PATH) GTEST_SKIP() << "this file system gives no short names";
  std::string systemName;
  for (const wchar_t* c = shortName; *c != 0; ++c) systemName += static_cast<char>(*c);
  // On a volume without short names the call hands back the long name. With that, or with a system
  // name equal to the listing's alias, the check below would prove nothing.
  if (systemName == "AVR-BL~2.HEX" || systemName == "avr-blink328.hex") GTEST_SKIP() << "the same name";
  EXPECT_EQ(HostPathOf(systemName), systemName) << "taken as a new name, not as the file";
}

// The search ignores case, but the answer is the name as stored on disk, not as asked for.
TEST_F(WindowsFiles, StoredSpellingOfAnExistingFile) {
  WriteTestFile("Mixed.Hex", "");
  EXPECT_EQ(HostPathOf("MIXED.HEX"), "Mixed.Hex");
  EXPECT_EQ(HostPathOf("mixed.hex"), "Mixed.Hex");
}

TEST_F(WindowsFiles, KitFileReplacedKeepsItsSpellingAndNoTemporaryIsLeft) {
  WriteTestFile("prog.kit", "older");
  OpenForWriting(KitChannel, "PROG.KIT");
  WriteToFile(KitChannel, "$$");
  // Read before CloseFile on purpose: the new text reaches prog.kit only at the close, so a run
  // that stops halfway leaves the older file whole.
  EXPECT_EQ(ReadTestFile("prog.kit"), "older") << "the older file stays until the close";
  CloseFile(KitChannel);
  // Comparing the whole set of names shows both that the lower-case spelling survived and that no
  // second file remains.
  EXPECT_EQ(NamesIn(), std::set<std::string>{"prog.kit"});
  EXPECT_EQ(ReadTestFile("prog.kit"), "$$");
}

TEST_F(WindowsFiles, DriveLetterNamesTheDrivesCurrentDirectory) {
  WriteTestFile("HERE.HEX", "here");
  // With no separator after the colon, "C:HERE.HEX" is relative to the drive's current directory,
  // so the test needs its own directory to be the current one.
  const std::string drive = directory_.root_name().string();  // "C:"
  OpenForReading(HexChannel, drive + "HERE.HEX");
  std::string line;
  ReadLine(HexChannel, line);
  CloseFile(HexChannel);
  EXPECT_EQ(line, "here");
}

// The KIT name of t.kit is t.KIT: on Windows the same file.
TEST(WindowsCommandLine, KitFileInAnotherCaseIsTheInputItself) {
  ScratchDirectory place;
  WriteTestFile(place / "T.KIT", ":00000001FF\r\n");
  // Writing t.KIT would overwrite the input. The run must end with status 1 and leave the record
  // in T.KIT as it was.
  const CommandOutcome outcome = RunHex2kit({place / "t.kit"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("own KIT file"), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadTestFile(place / "T.KIT"), ":00000001FF\r\n");
}

TEST(WindowsCommandLine, BackslashPathsWriteTheKitFileBesideTheHexFile) {
  ScratchDirectory place;
  std::filesystem::create_directory(place.path() / "sub");
  const std::string hex = place / "sub\\prog.hex";
  WriteTestFile(hex, ":0100000055AA\r\n:00000001FF\r\n");
  const CommandOutcome outcome = RunHex2kit({hex});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadTestFile(place / "sub\\prog.KIT"), "$\r\n0000: 55$");
  EXPECT_EQ(NamesIn((place.path() / "sub").string()), (std::set<std::string>{"prog.KIT", "prog.hex"}));
}
// Without a man command, --manual is where the manual is read; --help is
// the usage alone.
TEST(WindowsCommandLine, ManualShowsTheManualPage) {
  EXPECT_EQ(RunHex2kit({"--help"}).out.find("\nNAME\n"), std::string::npos);
  const CommandOutcome outcome = RunHex2kit({"--manual"});
  EXPECT_EQ(outcome.status, 0);
  for (const char* heading : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n"})
    EXPECT_NE(outcome.out.find(heading), std::string::npos) << heading;
  EXPECT_EQ(outcome.out.find('\b'), std::string::npos) << "no overstruck characters";
}
}  // namespace
