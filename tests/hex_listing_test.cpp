/*
 * Checks how a directory listing becomes the table of candidates. Some tests write the listing
 * text themselves and call ReadHexListing, so that each form of line can be tried alone; the
 * others make real files and let ListHexFiles go the whole way from the shell's listing to the
 * table. Both ways leave their result in Program, where entries and count must agree.
 */
#include "select/hex_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/screen/screen_frame.h"
#include "driver_test_support.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

class HexListingTest : public ScratchDirectoryTest {};

struct ListingCase {
  const char* what;
  std::string listing;  // DFL.TMP as the shell would leave it
  std::vector<std::string> entries;
};

// A line qualifies by a capital HEX in columns 10 to 12; its first eight characters and a blank
// make the entry. Columns are counted before leading blanks go: in "  AB     HEX" the HEX starts
// in column 10 only with the two blanks in front. Ctrl-Z ends the text, but what precedes it on
// its line still counts.
std::vector<ListingCase> ListingCases() {
  return {
      {"DirectoryListing",
       " Volume in drive C has no label\r\n"
       " Directory of C:\\WORK\r\n\r\n"
       "PROG     HEX       1234 12-22-26  12:00p\r\n"
       "SUB      HEX    <DIR>        12-22-26  12:01p\r\n"
       "TEST     HEX         44 12-22-26  12:02p\r\n"
       "        3 file(s)       1278 bytes\r\n",
       {"PROG     ", "SUB      ", "TEST     "}},
      {"LowerCaseExtensionNever", "prog     hex       1234\r\nPROG     hex\r\n", {}},
      {"ShortLinesNever", "PROG     HE\r\nPROG\r\n\r\nPROG     H\r\n", {}},
      {"TwelveCharactersAreEnough", "PROG     HEX\r\n", {"PROG     "}},
      {"EightCharacterName", "ABCDEFGH HEX     10\r\n", {"ABCDEFGH "}},
      {"LeadingBlanksRemoved", "  AB     HEX\r\n", {"AB       "}},
      {"ColumnNineNotLookedAt", "ABCDEFGHXHEX\r\n", {"ABCDEFGH "}},
      {"LastLineWithoutLineEnd", "ONE      HEX\r\nTWO      HEX", {"ONE      ", "TWO      "}},
      {"NothingAfterCtrlZ", "ONE      HEX\r\n\x1ATWO      HEX\r\n", {"ONE      "}},
      {"TextBeforeCtrlZIsALine", "ONE      HEX\x1A", {"ONE      "}},
      {"OtherLayoutGivesNone", "PROG.HEX  1234 bytes\r\n", {}},
  };
}

class ListingParseTest : public HexListingTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingParseTest, FillsTheTableFromQualifyingLines) {
  const ListingCase& c = GetParam();
  WriteTestFile(ListingFile, c.listing);
  ReadHexListing();
  EXPECT_EQ(Program.CandidateTable, c.entries);
  EXPECT_EQ(Program.CandidateCount, static_cast<int>(c.entries.size()));
}

// The label becomes the test name unchanged, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ListingParseTest, ::testing::ValuesIn(ListingCases()),
                         [](const ::testing::TestParamInfo<ListingCase>& param) { return param.param.what; });

TEST_F(HexListingTest, TableHasNoBound) {
  std::string listing;
  // N1001 to N1150 all have five characters, so four blanks put HEX in column 10 on every line.
  // Index 100 belongs to n = 101, hence N1101.
  for (int n = 1; n <= 150; ++n) listing += "N" + std::to_string(1000 + n) + "    HEX\r\n";
  WriteTestFile(ListingFile, listing);
  ReadHexListing();
  ASSERT_EQ(Program.CandidateCount, 150);
  EXPECT_EQ(Program.CandidateTable[100], "N1101    ");
  EXPECT_EQ(Program.CandidateTable[149], "N1150    ");
}

TEST_F(HexListingTest, DirectoryWithoutHexFilesGivesTheTypedEntry) {
  WriteTestFile("NOTES.TXT", "x");
  OpenConsoleDevice();  // the shell's report goes to the screen only while it is shown
  DrawScreenFrame();
  EXPECT_EQ(ListHexFiles(), ListingOutcome::NoHexFile);
  CloseConsoleDevice();
  EXPECT_EQ(ScreenRowText(21)[2], 'F');
  EXPECT_EQ(Program.CandidateCount, 0);
  EXPECT_TRUE(std::filesystem::exists(ListingFile));
}

TEST_F(HexListingTest, HexFilesAndSubDirectoriesAreListed) {
  WriteTestFile("B.HEX", ":00000001FF\r\n");
  WriteTestFile("ABCDEFGH.HEX", ":00000001FF\r\n");
  WriteTestFile("NOTES.TXT", "x");
  // The extension decides, so a directory with this name becomes a candidate like a file.
  std::filesystem::create_directory("SUB.HEX");
  DrawScreenFrame();
  EXPECT_EQ(ListHexFiles(), ListingOutcome::Listed);
  // In order of name, although B.HEX was made first.
  const std::vector<std::string> expected = {"ABCDEFGH ", "B        ", "SUB      "};
  EXPECT_EQ(Program.CandidateTable, expected);
  EXPECT_EQ(Program.CandidateCount, 3);
}

}  // namespace
