/*
 * Runs the console's DIR command with its output sent to DFL.TMP and checks what it leaves in the
 * listing file, on the screen and in the directory. A test first makes the files to be listed,
 * then calls RunShellCommand; ListingLines cuts the resulting file into lines and EntryLines keeps
 * those that name a file or directory. The console device has to be open before a command runs,
 * because messages such as "File not found" go to the screen and not into the listing. Further
 * tests cover short aliases, names that differ only in case, an existing or linked DFL.TMP, and
 * commands that are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/device.h"
#include "console/system.h"
#include "file_test_directory.h"
#include "host_names.h"
#include "test_console.h"

namespace {
class DirCommandTest : public FileTestDirectory {
 protected:
  void SetUp() override {
    FileTestDirectory::SetUp();
    ResetTestConsole();
    OpenConsoleDevice();
  }
  // Undoes SetUp in reverse: the device is closed before the base class finishes.
  void TearDown() override {
    CloseConsoleDevice();
    FileTestDirectory::TearDown();
  }

  // The lines of the listing file, each checked for its CR LF end.
  static std::vector<std::string> ListingLines() {
    const std::string bytes = ReadTestFile("DFL.TMP");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    // `start` is just past the last CR LF, so it equals the size only if nothing follows. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(start, bytes.size()) << "listing does not end with CR LF";
    return lines;
  }

  // The listing lines that name an entry: those with a date after the size.
  static std::vector<std::string> EntryLines() {
    std::vector<std::string> entries;
    // An entry starts with its name in the first column, while heading and totals start with a
    // blank. Name, blank and extension fill 8 + 1 + 3 = 12 columns, and testing the length first
    // keeps line[0] off empty lines.
    for (const std::string& line : ListingLines())
      if (line.size() > 12 && line[0] != ' ' && !line.empty()) entries.push_back(line);
    return entries;
  }
};

TEST_F(DirCommandTest, EntriesInNameOrderWithFixedColumns) {
  WriteTestFile("prog.hex", std::string(1234, 'p'));
  WriteTestFile("Second.HEX", "");
  WriteTestFile("averylongname.hex", "long");
  WriteTestFile("notes.txt", "");
  WriteTestFile("X.HEX", "");
  // A directory whose name fits the pattern is listed too, with <DIR> in place of a size.
  MakeDirectory("tools.hex");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  const std::vector<std::string> lines = ListingLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_TRUE(lines[1].starts_with(" Directory of C:\\")) << lines[1];
  EXPECT_EQ(lines[2], "");
  const std::vector<std::string> entries = EntryLines();
  // Stops here if an entry is absent, since the checks below index up to the fifth.
  ASSERT_EQ(entries.size(), 5u);
  const std::vector<std::string> names = {"AVERYL~1 HEX", "PROG     HEX", "SECOND   HEX", "TOOLS    HEX",
                                          "X        HEX"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(entries[i].substr(0, 13), names[i] + " ");
  // The size is right-aligned in 14 columns after the 13 of the name: nine blanks and "1,234".
  EXPECT_EQ(entries[1].substr(13, 14), "         1,234");
  EXPECT_EQ(entries[3].substr(13, 5), "<DIR>");
  EXPECT_NE(lines.back().find("bytes free"), std::string::npos);
  EXPECT_NE(ScreenRowText(1).substr(0, 4), "File");
}

// DOS sorts by the base name padded with blanks: a name that is a prefix
// of another comes first, whatever follows it.
TEST_F(DirCommandTest, NameThatIsAPrefixOfAnotherComesFirst) {
  // Padded, the second characters rank blank (20h), "-" (2Dh), "1" (31h), "B" (42h). Sorting the
  // plain names would put A-B.HEX before A.HEX, as "-" comes before "." (2Eh).
  for (const char* name : {"AB.HEX", "A1.HEX", "A-B.HEX", "A.HEX"}) WriteTestFile(name, "");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  std::vector<std::string> names;
  for (const std::string& line : EntryLines()) names.push_back(line.substr(0, 12));
  EXPECT_EQ(names,
            (std::vector<std::string>{"A        HEX", "A-B      HEX", "A1       HEX", "AB       HEX"}));
}

TEST_F(DirCommandTest, CaseTwinsAreListedApart) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  WriteTestFile("PROG.HEX", "upper");
  WriteTestFile("prog.hex", "lower");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  std::vector<std::string> names;
  for (const std::string& line : EntryLines()) names.push_back(line.substr(0, 12));
  // The upper-case file keeps the plain name and its twin gets a numbered alias.
  EXPECT_EQ(names, (std::vector<std::string>{"PROG     HEX", "PROG~1   HEX"}));
}

TEST_F(DirCommandTest, AliasOpensTheLongNamedFile) {
  WriteTestFile("averylongname.hex", ":00000001FF\r\n");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  ASSERT_EQ(EntryLines().size(), 1u);
  // The alias fills all eight columns of the base name, so no padding has to be cut before ".HEX"
  // is added.
  const std::string listed = EntryLines()[0].substr(0, 8);
  EXPECT_EQ(listed, "AVERYL~1");
  OpenForReading(HexChannel, listed + ".HEX");
  std::string line;
  ReadLine(HexChannel, line);
  EXPECT_EQ(line, ":00000001FF");
}

TEST_F(DirCommandTest, NothingMatchingWritesFileNotFoundAtTheCursor) {
  WriteTestFile("notes.txt", "");
  PlaceCursor(21, 3);
  RunShellCommand("DIR *.HEX >DFL.TMP");
  EXPECT_EQ(ReadScreenChar(21, 3), 'F');
  // The message starts at column 3, where the cursor was, so two blanks precede its 14 characters.
  EXPECT_EQ(ScreenRowText(21).substr(0, 16), "  File not found");
  const std::vector<std::string> lines = ListingLines();
  ASSERT_EQ(lines.size(), 3u);  // the heading alone
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
}

TEST_F(DirCommandTest, ListingFileIsMadeAfreshNeverThroughALink) {
  WriteTestFile("precious.txt", "untouched");
  std::error_code noLink;
  std::filesystem::create_symlink("precious.txt", "DFL.TMP", noLink);
  if (noLink) GTEST_SKIP() << "this host makes no symbolic link here: " << noLink.message();
  WriteTestFile("A.HEX", "");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  // symlink_status looks at DFL.TMP itself; status would follow a surviving link and report its
  // target as a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("DFL.TMP")));
  EXPECT_EQ(ReadTestFile("precious.txt"), "untouched");
  EXPECT_EQ(EntryLines().size(), 1u);
}

TEST_F(DirCommandTest, OlderListingIsReplaced) {
  // Longer than the new listing, so overwriting without truncation would leave some "#" at the
  // end.
  WriteTestFile("DFL.TMP", std::string(5000, '#'));
  WriteTestFile("A.HEX", "");
  RunShellCommand("dir *.hex>dfl.tmp");  // any case, no blanks around ">"
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"A.HEX", "DFL.TMP"}));
  EXPECT_EQ(ReadTestFile("DFL.TMP").find('#'), std::string::npos);
}

// The listing file is DFL.TMP exactly: a user's dfl.tmp beside it is never
// written, read or removed in its place.
TEST_F(DirCommandTest, ListingFileIsExactlyItsName) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  WriteTestFile("dfl.tmp", "the user's own notes");
  WriteTestFile("A.HEX", "");
  RunShellCommand("DIR *.HEX >DFL.TMP");
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"A.HEX", "DFL.TMP", "dfl.tmp"}));
  OpenExactForReading(1, "DFL.TMP");
  std::string line;
  ReadLine(1, line);
  CloseFile(1);
  EXPECT_EQ(line, ListingLines().front());
  RemoveExactFile("DFL.TMP");
  RemoveExactFile("DFL.TMP");  // already gone: no error
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"A.HEX", "dfl.tmp"}));
  EXPECT_EQ(ReadTestFile("dfl.tmp"), "the user's own notes");
  // The user's dfl.tmp is still there, so a lookup that ignored case would open it instead of
  // stopping.
  EXPECT_EQ(STOP_NUMBER(OpenExactForReading(1, "DFL.TMP")), ErrorNumber::FileNotFound)
      << "never the user's file in its place";
}

TEST_F(DirCommandTest, OtherCommandsAreRefused) {
  for (const char* command : {"COPY A B", "DIRX *.HEX", "DIR *.HEX >", "DIR A B >X"}) {
    // A clean screen for each command, so that the text in row 1 cannot come from the one before.
    ResetTestConsole();
    OpenConsoleDevice();
    RunShellCommand(command);
    EXPECT_EQ(ScreenRowText(1).substr(0, 24), "Bad command or file name") << command;
  }
  // A refused command must not have created its redirection target either.
  EXPECT_EQ(NamesIn().count("X"), 0u);
}
}  // namespace
