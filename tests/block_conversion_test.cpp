// The command-line conversion over blocks converted on worker threads gives
// what the record loop gives reading line by line: the same KIT bytes, the
// same findings and messages, the same stops, wherever the block bounds
// fall and whatever lines come.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/hex_check.h"
#include "convert/blocks/block_loop.h"
#include "convert_test_files.h"
#include "hex_lines.h"

namespace {

// `count` data records of `size` bytes from `address` on, each beginning
// where the one before ends.
std::string DataRecords(unsigned address, int count, unsigned size = 16) {
  std::string lines;
  for (int record = 0; record < count; ++record, address += size) {
    char header[9];
    // Nine bytes take two digits of size, four of address, the type 00 and the closing NUL. The
    // mask keeps the address at four digits, so a size above 255 is the one thing that would not
    // fit.
    std::snprintf(header, sizeof header, "%02X%04X00", size, address & 0xFFFF);
    std::string data;
    for (unsigned byte = 0; byte < size; ++byte) {
      char pair[3];
      // The bytes follow from the address: the record at 8000 begins 00 07 0E, the one at 8010
      // begins 10 17 1E. Neighbours differ, so data put in the wrong place shows.
      std::snprintf(pair, sizeof pair, "%02X", (address + byte * 7) & 0xFF);
      data += pair;
    }
    lines += Record(header, data);
  }
  return lines;
}

const std::string End = ":00000001FF\n";

// Enough records that every block plan below cuts them in many places,
// with `line` put in after the first `at` of them.
std::string With(const std::string& line, int at = 20) {
  // The second stretch goes on where the first stopped: with `at` 20 that is 8000h + 320 = 8140h,
  // so the data itself has no gap. `at` is to stay within 0 to 40, the number of data records in
  // all.
  return DataRecords(0x8000, at) + line + DataRecords(0x8000 + 16 * static_cast<unsigned>(at), 40 - at) + End;
}

std::string WithCrLf(std::string lines) {
  // The CR moves the LF from `at` to `at + 1`, so the search goes on at `at + 2`; from `at + 1` it
  // would find the same LF again and never end.
  for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2))
    lines.insert(at, "\r");
  return lines;
}

// `hex` is a std::string because one case holds a NUL, where a C string would end.
struct BlockCase {
  const char* name;
  std::string hex;
};

// In the overlapping case 30 records from 100h reach 2DFh, and the 12 from 1F0h fall inside them.
// The NUL case gives its length, 10, by hand, or the text would be cut before the NUL.
std::vector<BlockCase> BlockCases() {
  const std::string data = DataRecords(0x8000, 40);
  return {
      {"usual", data + End},
      {"usual with CR LF", WithCrLf(data + End)},
      {"no end record", data},
      {"last line without its line end", data + ":00000001FF"},
      {"records of several sizes",
       DataRecords(0x100, 9, 1) + DataRecords(0x200, 5, 32) + DataRecords(0x400, 3, 255) + End},
      {"gaps between records", DataRecords(0x100, 3) + DataRecords(0x200, 3) + DataRecords(0x180, 3) + End},
      {"overlapping data", DataRecords(0x100, 30) + DataRecords(0x1F0, 12) + End},
      {"extended address records", With(Record("02000004", "0001")) + With(Record("02000002", "1000"), 35)},
      {"a record past its segment", With(":10FFF800" + std::string(32, '0') + "F8\n")},
      {"a bad checksum", With(":10800000000102030405060708090A0B0C0D0E0F00\n")},
      {"lower-case digits", With(":10a000000102030405060708090a0b0c0d0e0f10f8\n")},
      {"trailing blanks", With(Record("02801000", "0102").insert(15, "  "))},
      {"an end record in the middle", With(End, 10)},
      {"byte count 00 in the middle", With(Record("00801000"))},
      {"an end record with data", With(Record("01801001", "AA"))},
      {"an end record with data, then data over earlier data",
       With(Record("01801001", "AA") + DataRecords(0x8000, 3))},
      {"a start address record", With(Record("04000005", "00008000"))},
      {"an empty line", With("\n")},
      {"a line too short for a byte count", With(":1\n")},
      {"a line without a start mark", With("10801000" + std::string(32, '1') + "00\n")},
      {"a byte count that is no number", With(":zz801000" + std::string(32, '1') + "00\n")},
      {"a record shorter than its byte count", With(":10801000AABB\n")},
      {"a NUL in a line", With(std::string(":10801000\0", 10) + std::string(32, '1') + "00\n")},
      {"an end-of-file mark", With("\x1A"
                                   ":0000")},
      {"a CR alone", With(":0280100001026B\r:02801200010269\n")},
      {"a line longer than any record", With(":FF801000" + std::string(5000, 'A') + "\n")},
      {"a byte order mark", "\xEF\xBB\xBF" + data + End},
      {"S-records", "S00600004844521B\nS1130000285F245F2212226A000424290008237C2A\n"},
      {"nothing", ""},
  };
}

// Block plans from one byte, where no block holds a whole line, to more
// than the file.
const BlockPlan BlockPlans[] = {{1, 1, 0}, {3, 2, 1}, {40, 3, 2}, {45, 2, 5}, {1000, 4, 6}, {100000, 2, 1}};

// `kit` is optional so that a run leaving no KIT file is told from one leaving an empty one.
struct Run {
  CommandOutcome outcome;
  std::optional<std::string> kit;
};

// `options` is taken by value: the file name added to it must not reach the list that the caller
// uses for the next run.
Run Convert(const std::string& hex, std::vector<std::string> options) {
  const ScratchDirectory directory;
  WriteTestFile(directory / "T.HEX", hex);
  options.push_back(directory / "T.HEX");
  // Initialisers in braces are evaluated from left to right, so the command has ended before its
  // KIT file is read; the arguments of a plain call give no such promise.
  Run run{RunHex2kit(options), ReadTestFileIfAny(directory / "T.KIT")};
  // The messages name the file: the same name for both runs.
  for (std::size_t at; (at = run.outcome.err.find(directory.path().string())) != std::string::npos;)
    run.outcome.err.replace(at, directory.path().string().size(), "DIR");
  for (std::size_t at; (at = run.outcome.out.find(directory.path().string())) != std::string::npos;)
    run.outcome.out.replace(at, directory.path().string().size(), "DIR");
  return run;
}

void ExpectSameRun(const BlockCase& test, const std::vector<std::string>& options) {
  // The reference run, taken while no plan is forced.
  const Run lineByLine = Convert(test.hex, options);
  for (const BlockPlan& plan : BlockPlans) {
    // `forced` is never read; its lifetime is what counts, so it stands before the run and in the
    // same scope.
    const ForcedBlockPlan forced(plan);
    const Run inBlocks = Convert(test.hex, options);
    const std::string where = std::string(test.name) + ", blocks of " + std::to_string(plan.blockSize);
    EXPECT_EQ(inBlocks.outcome.status, lineByLine.outcome.status) << where;
    EXPECT_EQ(inBlocks.outcome.out, lineByLine.outcome.out) << where;
    EXPECT_EQ(inBlocks.outcome.err, lineByLine.outcome.err) << where;
    EXPECT_EQ(inBlocks.kit, lineByLine.kit) << where;
  }
}

TEST(BlockConversion, GivesWhatTheRecordLoopGivesLineByLine) {
  for (const BlockCase& test : BlockCases()) ExpectSameRun(test, {});
}

TEST(BlockConversion, GivesTheSameWithTheKitMemoryGivenAndStrict) {
  for (const BlockCase& test : BlockCases()) {
    // The 40 records of the usual case fill 8000 to 827F. This range holds them all; the next one
    // ends after 32 of them, so the last eight lie outside it.
    ExpectSameRun(test, {"--memory", "8000-FFFF"});
    ExpectSameRun(test, {"--memory", "8000-81FF", "--strict"});
  }
}

TEST(BlockConversion, GivesTheSameWithTheChecksOff) {
  // The setting outlasts the test, so it is put back at the end; a failed EXPECT does not return
  // early and cannot skip that.
  SetHexChecks(false);
  for (const BlockCase& test : BlockCases()) ExpectSameRun(test, {});
  SetHexChecks(true);
}

TEST(BlockConversion, WritesTheKitTextToStandardOutputTheSame) {
  // No KIT file is named here: the KIT text is part of the captured output, and comparing `out`
  // covers it.
  for (const BlockCase& test : BlockCases()) ExpectSameRun(test, {"-o", "-"});
}

TEST(BlockConversion, ConvertsTheWorkedExampleInBlocks) {
  // Blocks of 7 bytes cannot hold even the shortest record, the 11 characters of :00000001FF. The
  // result is held against the expected text itself, not against another run.
  const ForcedBlockPlan forced({7, 2, 3});
  EXPECT_EQ(ConvertText(WorkedExampleHex()), WorkedExampleKit());
}

}  // namespace
