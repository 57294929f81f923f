// The checks as the command line shows them: each defect and warning with
// its exact `FILE:LINE: message`, the summary line, the findings of a
// conversion and --strict, and KIT bytes that never depend on the checks.
#include "check/hex_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/load_ranges.h"
#include "convert_test_files.h"
#include "hex_lines.h"

namespace {

// Also the end of most test files below. These two strings must stay above the table of findings,
// which copies them while the globals are being initialised in the order they are written.
const std::string End = ":00000001FF\n";
// The checksum makes the sum of all bytes a multiple of 256: 03 + 02 + 0C = 11h, and 100h - 11h =
// EFh.
const std::string Data = Record("03000000", "02000C");  // :0300000002000CEF

// One file text that yields exactly one finding. Defects give status 1; warnings alone leave it at
// 0.
struct Finding {
  const char* what;
  std::string hex;
  const char* expected;  // after "FILE:"
  int status;            // of hex2kit --check
};

const Finding Findings[] = {
    {"no start mark", "0300000002000CEF\n" + End, "1: line does not start with ':'", 1},
    {"an S-record file", "S1130000285F245F2212226A000424290008237C2A\n" + End,
     "1: line does not start with ':' (it looks like an S-record)", 1},
    {"a letter that is no hex digit", ":0300000002000CGF\n" + End, "1: 'G' at column 16 is not a hex digit",
     1},
    {"a control character", ":0300000002\t00CEF\n" + End, "1: byte 09h at column 12 is not a hex digit", 1},
    {"byte count larger than the data", ":0400000002000CEF\n" + End,
     "1: byte count 04 needs a line of 19 characters, this one has 17", 1},
    {"an odd digit too many", ":0300000002000CEF0\n" + End,
     "1: byte count 03 needs a line of 17 characters, this one has 18", 1},
    {"wrong checksum", ":0300000002000CEE\n" + End, "1: checksum is EE, should be EF", 1},
    {"unknown record type", Record("03000006", "02000C") + End, "1: unknown record type 06", 1},
    {"address record of the wrong size", Record("03000004", "02000C") + End,
     "1: type 04 record with byte count 03, should be 02", 1},
    {"end record with data", Record("01000001", "00"), "1: type 01 record with byte count 01, should be 00",
     1},
    {"no end record", Data + Record("03000300", "02000C"), "2: no end record (:00000001FF)", 1},
    {"empty file", "", "1: no end record (:00000001FF)", 1},
    {"record after the end record", End + Data, "2: record after the end record of line 1 is not converted",
     1},
    {"record after a record of byte count 00", Record("00000000") + Data + End,
     "2: record after line 1, where the conversion stops at byte count 00, is not converted", 1},
    {"empty line", Data + "\n" + End, "2: empty line", 1},
    {"line too short", Data + ":1\n" + End, "2: line of 2 characters is too short to be a record", 1},
    {"colon alone", ":\n" + End, "1: line of 1 character is too short to be a record", 1},
    {"extended segment address", Record("02000002", "1000") + End,
     "1: warning: type 02 address record becomes KIT data at 0000, not an address change", 0},
    {"extended linear address", ":020000040800F2\n" + End,
     "1: warning: type 04 address record becomes KIT data at 0000, not an address change", 0},
    {"segment start address", Record("04000003", "00001234") + End,
     "1: warning: type 03 start address record becomes KIT data at 0000", 0},
    {"linear start address", Record("04000005", "00030000") + End,
     "1: warning: type 05 start address record becomes KIT data at 0000", 0},
    {"data past FFFF", Record("02FFFF00", "0102") + End,
     "1: warning: data runs past address FFFF of its segment", 0},
};

class HexCheck : public testing::Test {
 protected:
  // Findings repeat the path as it was given, so the expected texts are built from this same full
  // path.
  std::string Path(std::string_view name) const { return directory / name; }
  ScratchDirectory directory;
};

TEST_F(HexCheck, EachDefectAndWarningWithItsLine) {
  for (const Finding& finding : Findings) {
    const std::string path = Path("F.HEX");
    WriteTestFile(path, finding.hex);
    const CommandOutcome outcome = RunHex2kit({"--check", path});
    // Compares the whole error output, so a second finding caused by the same defect would fail
    // too.
    EXPECT_EQ(outcome.err, path + ":" + finding.expected + "\n") << finding.what;
    EXPECT_EQ(outcome.status, finding.status) << finding.what;
    // rfind from position 0 tests for a prefix. Findings go to the error output and the summary to
    // the standard output.
    EXPECT_EQ(outcome.out.rfind(path + ": ", 0), 0U) << finding.what << ": one summary line\n" << outcome.out;
  }
}

// Every line of a bad copy is reported where it is, in line order.
TEST_F(HexCheck, FindingsInLineOrderAtMostTwentyThenTheCount) {
  std::string hex;
  // 23 defects and 2 warnings make 25 findings. Twenty are printed, and the closing line counts
  // just the five left out: 23 - 20 = 3 defects and both warnings.
  for (int line = 0; line < 23; ++line) hex += ":0300000002000CEE\n";
  hex += ":020000040800F2\n:020000040800F2\n" + End;
  WriteTestFile(Path("F.HEX"), hex);
  const CommandOutcome outcome = RunHex2kit({"-c", Path("F.HEX")});
  std::string expected;
  for (int line = 1; line <= 20; ++line)
    expected += Path("F.HEX") + ":" + std::to_string(line) + ": checksum is EE, should be EF\n";
  expected += Path("F.HEX") + ": 5 more not shown (3 defects, 2 warnings)\n";
  EXPECT_EQ(outcome.err, expected);
  EXPECT_EQ(outcome.status, 1);
}

TEST_F(HexCheck, SummaryWithSegmentAndLinearAddressesAboveSixtyFourKib) {
  // Segment 1000 times 16 is 10000, so offset 0010 loads at 00010010. The linear record replaces
  // that base with 00020000 and does not add to it: offset FFFE gives 0002FFFE. The last record
  // goes below the one before it, and the summary still lists the ranges by address.
  const std::string hex = Record("02000002", "1000") + Record("04001000", "AABBCCDD") +
                          Record("02000004", "0002") + Record("02FFFE00", "1122") +
                          Record("02000000", "3344") + End;
  WriteTestFile(Path("F.HEX"), hex);
  const CommandOutcome outcome = RunHex2kit({"--check", Path("F.HEX")});
  // 4 + 2 + 2 = 8 data bytes: what the two address records carry is not counted. Addresses take
  // eight digits here, as they go past FFFF.
  EXPECT_EQ(outcome.out,
            Path("F.HEX") +
                ": 6 records of types 00 01 02 04, 8 data bytes at 00010010-0002FFFF in 3 ranges: "
                "00010010-00010013 00020000-00020001 0002FFFE-0002FFFF; 0 defects, 2 warnings\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(HexCheck, SummaryWithALinearStartAddress) {
  // The four bytes of the start address are shown as the start and stay out of the data count,
  // which is 3, yet the record still earns its warning because it becomes KIT data.
  WriteTestFile(Path("F.HEX"), Record("03010000", "0102FF") + Record("04000005", "00000100") + End);
  const CommandOutcome outcome = RunHex2kit({"--check", Path("F.HEX")});
  EXPECT_EQ(outcome.out, Path("F.HEX") +
                             ": 3 records of types 00 01 05, 3 data bytes at 0100-0102, start 00000100; "
                             "0 defects, 1 warning\n");
}

TEST_F(HexCheck, SummaryOfACleanFileAndOfEachOfSeveral) {
  WriteTestFile(Path("A.HEX"), FixtureBytes("worked_example.hex"));
  WriteTestFile(Path("B.HEX"), Data);
  // The missing file in the middle must not keep B.HEX from being checked, and the error output
  // follows the order of the arguments.
  const CommandOutcome outcome = RunHex2kit({"--check", Path("A.HEX"), Path("NONE.HEX"), Path("B.HEX")});
  // A file without findings gets no counts at the end of its summary; B.HEX, which lacks its end
  // record, does.
  EXPECT_EQ(outcome.out,
            Path("A.HEX") +
                ": 3 records of types 00 01, 8 data bytes at 0000-0010 in 2 ranges: 0000-0002 000C-0010\n" +
                Path("B.HEX") + ": 1 record of types 00, 3 data bytes at 0000-0002; 1 defect, 0 warnings\n");
  EXPECT_EQ(outcome.err, "hex2kit: " + Path("NONE.HEX") + ": File not found\n" + Path("B.HEX") +
                             ":1: no end record (:00000001FF)\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_FALSE(std::filesystem::exists(Path("A.KIT"))) << "--check writes nothing";
}

// A file cut short by a bad copy, as --help, the README and the man page show it.
TEST_F(HexCheck, TheExampleOfTheHelpTheReadmeAndTheManPageIsWhatTheCheckPrints) {
  WriteTestFile(Path("PROG.HEX"),
                ":10200000310028AFD3023CCD2020C30420000000C3\r\n"
                ":1020100000000000000000000000000000000000C1\r\n"
                ":07202000164015C22220C981\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  // The printed example names the file without a directory, so the check has to run inside the
  // scratch directory. The current directory is shared by the whole process and is put back at
  // once.
  std::filesystem::current_path(directory.path());
  const CommandOutcome outcome = RunHex2kit({"--check", "PROG.HEX"});
  std::filesystem::current_path(before);
  EXPECT_EQ(outcome.status, 1);

  const std::string help = RunHex2kit({"--help"}).out;
  const std::string command = "  $ hex2kit --check PROG.HEX\n";
  // An assertion that ends the test, because the next line uses the position found as an offset.
  ASSERT_NE(help.find(command), std::string::npos) << help;
  std::istringstream after(help.substr(help.find(command) + command.size()));
  std::string shown;
  // Takes the lines right after the command while they start with the indented file name, and
  // drops the two blanks of the indent. The first other line ends the example.
  for (std::string line; std::getline(after, line) && line.starts_with("  PROG.HEX");)
    shown += line.substr(2) + "\n";
  // The help, within 79 columns, shows the findings; its summary line is
  // too wide for it.
  EXPECT_EQ(shown, outcome.err);

  // This source file lies one directory below the project root, so two steps up lead to the man
  // page and the README.
  const auto source = std::filesystem::path(__FILE__).parent_path().parent_path();
  std::string manual = ReadTestFileIfAny(source / "man" / "hex2kit.1").value_or("");
  // The man page source writes a hyphen as a backslash and a hyphen. Erasing just the backslash
  // gives the text a reader sees, which can then be compared with the output.
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  const std::string readme = ReadTestFileIfAny(source / "README.md").value_or("");
  // Both outputs count here, so unlike the help the two documents must also show the summary line.
  // The line end in the search keeps a longer line from passing.
  std::istringstream lines(outcome.err + outcome.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(readme.find(line + "\n"), std::string::npos) << "README.md lacks " << line;
    EXPECT_NE(manual.find(line + "\n"), std::string::npos) << "the man page lacks " << line;
  }
}

// The line below the frame after the screen run.
TEST_F(HexCheck, NoteAfterTheScreenRunFitsOneRow) {
  const std::string linear = ":020000040800F2\n";
  struct NoteCase {
    const char* what;
    std::string hex;
    std::string path;
    std::string expected;
  };
  const std::string longPath = "a-directory-whose-name-alone-takes-up-most-of-a-row/PROG.HEX";
  // The room is 79 columns. In the case cut after a word, the text up to "of", the dots and the
  // command take 77; the next word, "17", would make it 80. A path so long that the message cannot
  // be shortened to fit leaves the note whole.
  const NoteCase cases[] = {
      {"short: whole", ":0300000002000CEE\n" + End, "PROG.HEX",
       "1 defect; line 1: checksum is EE, should be EF (hex2kit --check PROG.HEX)\n"},
      {"long: the message cut", linear + linear + End, "PROG.HEX",
       "2 warnings; line 1: type 04 address record... (hex2kit --check PROG.HEX)\n"},
      {"a name that leaves no room: whole", linear + End, longPath,
       "1 warning; line 1: type 04 address record becomes KIT data at 0000, not an address change "
       "(hex2kit --check " +
           longPath + ")\n"},
      {"cut after a word", ":0300000002000CEF0\n" + End, "PROG.HEX",
       "1 defect; line 1: byte count 03 needs a line of... (hex2kit --check PROG.HEX)\n"},
      {"clean: none", Data + End, "PROG.HEX", ""},
  };
  for (const NoteCase& note : cases) {
    WriteTestFile(Path("F.HEX"), note.hex);
    // CheckNote gets no findings passed to it and reports on the latest check, so this run must
    // come directly before it. The path given to it only appears in the text and need not be the
    // file checked.
    RunHex2kit({"--check", Path("F.HEX")});
    EXPECT_EQ(CheckNote(note.path), note.expected) << note.what;
  }
  for (const NoteCase& note : cases) {
    // Leaves out the case with the long path, whose note is meant to be wider than a row.
    if (note.path.size() < 20) {
      EXPECT_LE(note.expected.size(), 80U) << note.what << ": 79 columns and the line end";
    }
  }
}

TEST_F(HexCheck, UsageErrors) {
  // Status 2 sets a wrong command line apart from the 1 of a file with defects. The file named
  // below is not created, as the options alone decide.
  EXPECT_EQ(RunHex2kit({"--check"}).status, 2);
  EXPECT_EQ(RunHex2kit({"--check", "-o", Path("X.KIT"), Path("A.HEX")}).status, 2);
}

TEST_F(HexCheck, FilesWrittenByRealToolsHaveNoDefect) {
  const auto tools = std::filesystem::path(__FILE__).parent_path() / "data" / "tools";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tools)) {
    // The directory may hold other files; only names with the extension in small letters are
    // checked and counted.
    if (entry.path().extension() != ".hex") continue;
    ++files;
    const CommandOutcome outcome = RunHex2kit({"--check", entry.path().string()});
    EXPECT_EQ(outcome.status, 0) << entry.path() << "\n" << outcome.err;
    // A summary without findings has no counts at all, while one with warnings says "0 defects",
    // so either form is accepted.
    const bool noDefect = outcome.out.find(" defect") == std::string::npos ||
                          outcome.out.find("; 0 defects,") != std::string::npos;
    EXPECT_TRUE(noDefect) << outcome.out;
    // Warnings are allowed here, but each line of the error output has to be one.
    std::istringstream lines(outcome.err);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
  }
  // Without a lower limit the loop would pass on a directory with no fixtures in it.
  EXPECT_GE(files, 10U) << "the fixtures of make_tool_fixtures.sh";
}

// ---- During a conversion -------------------------------------------------

TEST_F(HexCheck, ConversionWarnsAndConvertsAsBefore) {
  // Two defects by the rules of --check. A plain conversion reports them as warnings and ends with
  // status 0.
  WriteTestFile(Path("T.HEX"), ":0300000002000CEE\n" + End + Data);
  const CommandOutcome outcome = RunHex2kit({Path("T.HEX")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + Path("T.KIT") + "\n");
  EXPECT_EQ(outcome.err, Path("T.HEX") + ":1: warning: checksum is EE, should be EF\n" + Path("T.HEX") +
                             ":3: warning: record after the end record of line 2 is not converted\n");
  // The record with the wrong checksum is converted all the same, and the one after the end record
  // is not, so there is a single data line.
  EXPECT_EQ(ReadTestFileIfAny(Path("T.KIT")), "$\r\n0000: 02 00 0C$");
}

TEST_F(HexCheck, StrictRefusesAFileWithADefect) {
  WriteTestFile(Path("T.HEX"), ":020000040800F2\n:0300000002000CEE\n" + End);
  // Put there to show that a refused conversion leaves the earlier output as it was.
  WriteTestFile(Path("T.KIT"), "an older KIT file");
  const CommandOutcome outcome = RunHex2kit({"--strict", Path("T.HEX")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  // With --strict a defect keeps its plain form and only a true warning carries the word, unlike
  // the conversion above. The reason for the refusal comes last.
  EXPECT_EQ(outcome.err,
            Path("T.HEX") +
                ":1: warning: type 04 address record becomes KIT data at 0000, not an address change\n" +
                Path("T.HEX") + ":2: checksum is EE, should be EF\nhex2kit: " + Path("T.HEX") +
                ": not converted: it has defects (--strict)\n");
  EXPECT_EQ(ReadTestFileIfAny(Path("T.KIT")), "an older KIT file");
  // The default iterator marks the end, so this counts the entries: T.HEX and the older T.KIT,
  // with no half-written file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()), {}), 2)
      << "nothing left beside";
}

TEST_F(HexCheck, StrictConvertsAFileWithWarningsOnly) {
  WriteTestFile(Path("T.HEX"), ":020000040800F2\n" + Data + End);
  // The option is also accepted after the file name.
  const CommandOutcome outcome = RunHex2kit({Path("T.HEX"), "--strict"});
  EXPECT_EQ(outcome.status, 0);
  // The two bytes of the address record, 08 00, come out as a data line of their own at 0000,
  // which is what the warning says. The real data then starts at 0000 again.
  EXPECT_EQ(ReadTestFileIfAny(Path("T.KIT")), "$\r\n0000: 08 00\r\n0000: 02 00 0C$");
}

// ---- The KIT bytes do not depend on the checks -----------------------------

struct ConversionResult {
  int status;
  std::string out;
  // Empty when no KIT file was written, which must compare as different from a file without bytes.
  std::optional<std::string> kit;
};

ConversionResult ConvertOnce(const std::string& hex, bool checks) {
  // A new directory for each run, so a KIT file left by one run cannot be taken for the result of
  // the next.
  ScratchDirectory place;
  WriteTestFile(place / "T.HEX", hex);
  SetHexChecks(checks);
  const CommandOutcome outcome = RunHex2kit({place / "T.HEX"});
  // The setting outlives the call, and the other tests count on the checks being on.
  SetHexChecks(true);
  if (!checks) {
    EXPECT_EQ(outcome.err.find(": warning: "), std::string::npos) << "checks off, yet findings";
  }
  // The message ends in a path that differs from run to run. Cutting after the last separator
  // leaves "T.KIT" and the line end. Without a separator the position wraps to 0 and the whole
  // text is kept.
  return {outcome.status, outcome.out.substr(outcome.out.find_last_of("/\\") + 1),
          ReadTestFileIfAny(place / "T.KIT")};
}

std::vector<std::string> EveryHexFixture() {
  std::vector<std::string> texts;
  const auto tests = std::filesystem::path(__FILE__).parent_path();
  // The listing does not go into subdirectories, so data/tools is named beside data.
  for (const auto& folder : {tests / "data", tests / "data" / "tools", tests.parent_path() / "examples"})
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".hex" || extension == ".HEX")
        texts.push_back(ReadTestFileIfAny(entry.path()).value_or(""));
    }
  // Adds the defective texts, where a check that changed the conversion would be most likely to
  // show.
  for (const Finding& finding : Findings) texts.push_back(finding.hex);
  return texts;
}

TEST_F(HexCheck, KitBytesTheSameWithAndWithoutTheChecks) {
  const std::vector<std::string> texts = EveryHexFixture();
  // The table of findings supplies 22 texts, so at least eight must come from the directories.
  // This fails when the fixtures are not found.
  EXPECT_GE(texts.size(), 30U);
  for (const std::string& hex : texts) {
    const ConversionResult with = ConvertOnce(hex, true);
    const ConversionResult without = ConvertOnce(hex, false);
    // A conversion must end the same way, with the same message and the same bytes, whether or not
    // findings were printed.
    EXPECT_EQ(with.status, without.status) << hex;
    EXPECT_EQ(with.out, without.out) << hex;
    EXPECT_EQ(with.kit, without.kit) << hex;
  }
}

// ---- The address ranges --------------------------------------------------

TEST(LoadRanges, JoinedInAnyOrderAndBounded) {
  // The arguments are a first address and a length. Records mostly follow each other, so one range
  // is kept open and grows; the others lie in a map from first to last address, both included.
  LoadRanges ranges;
  AddLoadRange(ranges, 0x100, 0x10);
  AddLoadRange(ranges, 0x110, 0x10);  // continues the open range
  AddLoadRange(ranges, 0x000, 0x10);
  AddLoadRange(ranges, 0x200, 0x10);
  // 0010 plus F0 bytes ends at 00FF, just before 0100. The ranges 0000-000F and 0100-011F thus
  // become one, 0000-011F.
  AddLoadRange(ranges, 0x010, 0xF0);  // bridges 0000 and 0100
  AddLoadRange(ranges, 0x1FF, 0x01);  // touches 0200
  // The range added last is not in the map until it is closed, so this must come before the map is
  // read.
  CloseOpenRange(ranges);
  const std::map<std::uint32_t, std::uint32_t> expected = {{0x000, 0x11F}, {0x1FF, 0x20F}};
  EXPECT_EQ(ranges.lastOfFirst, expected);
  // The highest address there is: first plus length would wrap to 0 in 32 bits, so the last
  // address has to be held as FFFFFFFF itself. Adding after a close is allowed.
  AddLoadRange(ranges, 0xFFFFFFFF, 1);
  CloseOpenRange(ranges);
  EXPECT_EQ(ranges.lastOfFirst.rbegin()->second, 0xFFFFFFFFU);

  LoadRanges many;
  // Single bytes at 0, 2, 4 and so on leave a gap of one between neighbours, so none of them join.
  // The five beyond the limit are only counted, which bounds the memory a scattered file can take.
  for (std::uint32_t range = 0; range < RangesKept + 5; ++range) AddLoadRange(many, range * 2, 1);
  CloseOpenRange(many);
  EXPECT_EQ(many.lastOfFirst.size(), RangesKept);
  EXPECT_EQ(many.notKept, 5U);
}

}  // namespace
