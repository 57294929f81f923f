// hex2kit --to-hex FILE.KIT [-o OUT]: the HEX text on standard output or in
// OUT, a line that does not parse named as FILE:LINE with no HEX text at
// all, and an older OUT left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_test_files.h"

namespace {

// Records inside the 16-byte rows of the memory: the bytes of 000C-0010
// are two records.
const std::string WorkedHex = ":0300000002000CEF\r\n:04000C007590558016\r\n:01001000FEF1\r\n:00000001FF\r\n";

// The text and warnings of a run that succeeds and the error of one that stops are all checked
// through the same fields; an empty err demands that nothing at all is written to stderr.
struct ToHexCase {
  const char* what;
  std::string kit;
  int status;
  std::string out;
  std::string err;  // after "hex2kit: K.KIT"
};

std::vector<ToHexCase> ToHexCases() {
  return {
      {"the worked example", "$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$", 0, WorkedHex, ""},
      {"LF line ends, lower case, a line end after the $", "$\n0000: 02 00 0c\n000C: 75 90 55 80 fe$\n", 0,
       WorkedHex, ""},
      {"an empty KIT file", "$$", 0, ":00000001FF\r\n", ""},
      {"a later line over an earlier one", "$\r\n0000: 01 02\r\n0001: 03$", 0,
       ":020000000103FA\r\n:00000001FF\r\n", ":3: warning: replaces the bytes an earlier line put at 0001\n"},
      {"no closing $", "$\r\n0000: 02 00 0C\r\n", 0, ":0300000002000CEF\r\n:00000001FF\r\n",
       ":2: warning: no closing $: the file may have been cut short\n"},
      {"a bad byte", "$\r\n0000: 02 00 0C\r\n000C: 75 9O$", 1, "", ":3: '9O' is not a byte\n"},
      {"what a stopped conversion left", "$\r\n0000: 02 00 0C\r\n000C: ", 1, "",
       ":3: no bytes after the address\n"},
      {"not KIT text", "$\r\n:0300000002000CEF\r\n", 1, "",
       ":2: not a KIT line (AAAA: BB BB ...): :0300000002000CEF\n"},
      {"text after the closing $", "$\r\n0000: 02$\r\n0001: 03\r\n", 1, "", ":3: text after the closing $\n"},
  };
}

// Each case gets a directory of its own, so no file of an earlier case can influence it.
TEST(ToHex, WritesTheHexTextOrNamesTheLineThatDoesNotParse) {
  for (const ToHexCase& test : ToHexCases()) {
    SCOPED_TRACE(test.what);
    const ScratchDirectory directory;
    const std::string kit = directory / "K.KIT";
    WriteTestFile(kit, test.kit);
    const CommandOutcome outcome = RunHex2kit({"--to-hex", kit});
    EXPECT_EQ(outcome.status, test.status);
    EXPECT_EQ(outcome.out, test.out);
    // The message names the file by the full path given on the command line, so the expected text
    // is put together here, once the scratch path is known.
    EXPECT_EQ(outcome.err, test.err.empty() ? "" : "hex2kit: " + kit + test.err);
  }
}

TEST(ToHex, WritesOutOnlyWhenTheWholeFileParses) {
  const ScratchDirectory directory;
  const std::string kit = directory / "K.KIT";
  const std::string out = directory / "OUT.HEX";
  WriteTestFile(kit, "$\r\n0000: 02 00 0C\r\n000C: 75 90 55 80 FE$");
  CommandOutcome outcome = RunHex2kit({"--to-hex", kit, "-o", out});
  EXPECT_EQ(outcome.status, 0);
  // With -o, standard output holds just this notice and none of the HEX text.
  EXPECT_EQ(outcome.out, "OUTPUT IS IN THE FILE " + out + "\n");
  EXPECT_EQ(ReadTestFile(out), WorkedHex);
  // The last byte ends in the letter O, not a zero. OUT.HEX still holds the first run's text,
  // which the failed run must leave alone.
  WriteTestFile(kit, "$\r\n0000: 02 00 0C\r\n000C: 75 9O$");
  outcome = RunHex2kit({"--to-hex", kit, "-o", out});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(ReadTestFile(out), WorkedHex);
}

// A wrong command line gives status 2: no file, two files, or --check beside --to-hex. A run that
// fails on its files gives 1.
TEST(ToHex, UsageAndTheFileItself) {
  const ScratchDirectory directory;
  const std::string kit = directory / "K.KIT";
  WriteTestFile(kit, "$$");
  EXPECT_EQ(RunHex2kit({"--to-hex"}).status, 2);
  EXPECT_EQ(RunHex2kit({"--to-hex", kit, kit}).status, 2);
  EXPECT_EQ(RunHex2kit({"--to-hex", "--check", kit}).status, 2);
  // Naming the input as the output must be refused before the file is opened for writing; its
  // unchanged "$$" shows that it was not cut to nothing.
  const CommandOutcome same = RunHex2kit({"--to-hex", kit, "-o", kit});
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(ReadTestFile(kit), "$$");
  const CommandOutcome missing = RunHex2kit({"--to-hex", directory / "NONE.KIT"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "hex2kit: " + (directory / "NONE.KIT") + ": File not found\n");
}

}  // namespace
