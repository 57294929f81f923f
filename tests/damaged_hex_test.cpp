// HEX files as editors, cables and bad copies leave them: what --check says
// of each, what the conversion makes of it, and where it stops and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert_test_files.h"
#include "hex_lines.h"

namespace {

// The checksum makes the bytes of a record add up to 0 modulo 256: here 01 + FF = 100h.
const std::string End = ":00000001FF\r\n";
// Three bytes at address 0000. The bytes before the checksum add up to 11h, and 100h - 11h = EFh.
const std::string Data = ":0300000002000CEF\r\n";
// The KIT form of Data: the opening "$" has a line of its own, while the closing one follows the
// last byte with no blank and no line end.
const std::string DataKit = "$\r\n0000: 02 00 0C$";

// One row of the table: a file's bytes with the outcome of a --check run and of a plain
// conversion. The two are independent: bad checksums give checkStatus 1, yet the file still
// converts.
struct Damaged {
  const char* what;
  std::string hex;
  std::string findings;  // of --check, each line after "FILE:"
  // 0 when the findings are empty or all warnings, 1 as soon as one of them is a defect.
  int checkStatus;
  std::optional<std::string> kit;  // nothing: the conversion stops
  std::string stop;                // then its message, after "hex2kit: FILE"
};

// Puts `tail` before the CR LF of each line. Text after the last CR LF would be dropped, so `hex`
// has to end with one.
std::string EveryLineWith(const std::string& hex, const std::string& tail) {
  std::string out;
  for (std::size_t at = 0, end; (end = hex.find("\r\n", at)) != std::string::npos; at = end + 2)
    out += hex.substr(at, end - at) + tail + "\r\n";
  return out;
}

// Conversion takes data by column, two characters a byte from column 10. So the blank in
// ":03000000 02000CEF" shifts the pairs to " 0", "20", "00", and the line cut by 1Ah after its
// header yields three empty bytes with two blanks between them. Literals are split after \0 and
// \x1A because the escape would otherwise swallow the digits that follow. The NUL row also needs
// its length, 20, since a string built from a bare literal ends at the NUL.
std::vector<Damaged> DamagedFiles() {
  const std::string& worked = WorkedExampleHex();
  return {
      {"byte order mark", "\xEF\xBB\xBF" + worked,
       "1: warning: byte order mark (EF BB BF) before the first record is skipped\n", 0, WorkedExampleKit(),
       ""},
      {"empty line between records", Data + "\r\n" + End, "2: empty line\n", 1, std::nullopt,
       ":2: Illegal function call (empty line)"},
      {"line of blanks between records", Data + "  \r\n" + End, "2: empty line\n", 1, std::nullopt,
       ":2: Illegal function call (empty line)"},
      {"empty line after the end record", worked + "\r\n", "", 0, WorkedExampleKit(), ""},
      {"empty lines and blanks after the end record", worked + "\r\n \r\n\r\n", "", 0, WorkedExampleKit(),
       ""},
      {"trailing blanks", EveryLineWith(worked, "  "), "1: warning: trailing blanks on 3 lines\n", 0,
       WorkedExampleKit(), ""},
      {"trailing tabs and blanks", EveryLineWith(worked, "\t \t"), "1: warning: trailing blanks on 3 lines\n",
       0, WorkedExampleKit(), ""},
      {"a blank inside a record", ":03000000 02000CEF\r\n" + End,
       "1: a blank at column 10 is not a hex digit\n", 1, "$\r\n0000:  0 20 00$", ""},
      {"overlapping records", Data + ":0200010000AA53\r\n" + End,
       "2: warning: data at 0001-0002 overlaps the data of line 1\n", 0,
       "$\r\n0000: 02 00 0C\r\n0001: 00 AA$", ""},
      {"a section loaded twice", Data + Data + Data + End,
       "2: warning: data at 0000-0002 overlaps the data of line 1\n"
       "3: warning: data at 0000-0002 overlaps the data of line 1\n",
       0, "$\r\n0000: 02 00 0C\r\n0000: 02 00 0C\r\n0000: 02 00 0C$", ""},
      {"NUL inside a record",
       std::string(":03000000\0"
                   "02000CEF\r\n",
                   20) +
           End,
       "1: byte 00h (NUL) at column 10 is not a hex digit\n", 1, DataKit, ""},
      {"1Ah before the end record", Data + "\x1A" + Data + End,
       "2: 1Ah (end-of-file mark): the rest of the file is not read\n2: no end record (:00000001FF)\n", 1,
       DataKit, ""},
      {"1Ah inside a line",
       ":03000000\x1A"
       "02000CEF\r\n" +
           End,
       "1: line of 9 characters is too short to be a record\n"
       "1: 1Ah (end-of-file mark): the rest of the file is not read\n1: no end record (:00000001FF)\n",
       1, "$\r\n0000: " + std::string(2, ' ') + "$", ""},
      {"1Ah after the end record", worked + "\x1A" + Data, "", 0, WorkedExampleKit(), ""},
      {"1Ah as the file's last byte", Data + "\x1A", "1: no end record (:00000001FF)\n", 1, DataKit, ""},
      {"lower-case byte count", ":0a200000a0a1a2a3a4a5a6a7a8a969\r\n" + End, "", 0,
       "$\r\n2000: a0 a1 a2 a3 a4 a5 a6 a7 a8 a9$", ""},
      {"bad checksums", ":0300000002000CEE\r\n:05000C0075905580FE18\r\n" + End,
       "1: checksum is EE, should be EF\n2: checksum is 18, should be 17\n", 1, WorkedExampleKit(), ""},
      {"a shell script given by mistake", "#!/bin/sh\r\necho hi\r\n",
       "1: line does not start with ':'\n2: line does not start with ':'\n2: no end record (:00000001FF)\n",
       1, std::nullopt, ":1: Illegal function call (line does not start with ':')"},
  };
}

// GoogleTest builds a new fixture for each test, so each starts with an empty directory; within
// one test the rows of a table share F.HEX and F.KIT.
class DamagedHex : public testing::Test {
 protected:
  std::string Path() const { return directory / "F.HEX"; }
  std::string KitPath() const { return directory / "F.KIT"; }
  ScratchDirectory directory;
};

// Runs each file three times: --check for the findings, a plain conversion for the KIT bytes or
// the stop, and --strict for the two combined.
TEST_F(DamagedHex, CheckedAndConvertedAsTheirDamageDeserves) {
  for (const Damaged& file : DamagedFiles()) {
    WriteTestFile(Path(), file.hex);
    std::string findings;
    // The scratch path differs from run to run, so it is put before each finding here. The newline
    // is copied along (end + 1 - at), and a last line without one would be lost.
    for (std::size_t at = 0, end; (end = file.findings.find('\n', at)) != std::string::npos; at = end + 1)
      findings += Path() + ":" + file.findings.substr(at, end + 1 - at);
    const CommandOutcome check = RunHex2kit({"--check", Path()});
    EXPECT_EQ(check.err, findings) << file.what;
    EXPECT_EQ(check.status, file.checkStatus) << file.what;

    // The --strict run of the row before may have left a KIT file, which would pass for the output
    // of this row's conversion. Removing a file that does not exist is no error.
    std::filesystem::remove(KitPath());
    const CommandOutcome conversion = RunHex2kit({Path()});
    // Compares optionals: where the row expects nothing, the file must not exist at all; an empty
    // KIT file would fail.
    EXPECT_EQ(ReadTestFileIfAny(KitPath()), file.kit) << file.what;
    EXPECT_EQ(conversion.status, file.kit ? 0 : 1) << file.what;
    if (!file.kit) {
      EXPECT_EQ(conversion.err, "hex2kit: " + Path() + file.stop + "\n") << file.what;
    }

    // Takes away the plain run's KIT file, so that the strict run starts from the same state.
    std::filesystem::remove(KitPath());
    const CommandOutcome strict = RunHex2kit({"--strict", Path()});
    // --strict turns defects into failure but lets warnings pass: bad checksums convert with
    // status 0 plainly and give 1 here, while trailing blanks give 0 both times.
    EXPECT_EQ(strict.status, file.kit && file.checkStatus == 0 ? 0 : 1) << file.what << " under --strict";
  }
}

// The KIT line of a record whose byte count is in lower case is the one of
// the same record in capitals, but for the case of its data.
TEST_F(DamagedHex, LowerCaseCountGivesTheKitLineOfCapitalsButForTheCaseOfItsData) {
  // The count 1a is 26 bytes, hence 52 digits of data.
  const std::string lower = ":1a000000" + std::string(52, 'b') + "cc\r\n" + End;
  std::string capitals = lower;
  // Only a to f change; the colon, the decimal digits and the CR LF stay as they are.
  std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                 [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
  const auto lowerKit = ConvertText(lower);
  const auto capitalsKit = ConvertText(capitals);
  // Either is nothing if its run stopped, and the lines below dereference both.
  ASSERT_TRUE(lowerKit && capitalsKit);
  std::string expected = *capitalsKit;
  // Turning every B back is exact because the address 0000 holds none: only data is touched.
  std::replace(expected.begin(), expected.end(), 'B', 'b');
  EXPECT_EQ(*lowerKit, expected);
  // "$" CR LF is 3, "0000: " is 6, 26 bytes with blanks between them are 77 and the closing "$" is
  // 1: 87 in all, so the 26 bytes stay on one KIT line.
  EXPECT_EQ(lowerKit->size(), 3 + 6 + 26 * 3 - 1 + 1) << *lowerKit;
}

// The summary counts the lines the KIT file holds beside the sound records.
TEST_F(DamagedHex, SummarySaysBothCountsWhereTheyDiffer) {
  std::string hex;
  // The right checksum is EF, so each of the 29 lines is a defect. They still count as converted,
  // but their bytes at 0000 stay out of the range 1000-1002; the two sound records are the one at
  // 1000 and the end record.
  for (int line = 0; line < 29; ++line) hex += ":0300000002000CEE\r\n";
  WriteTestFile(Path(), Record("03100000", "02000C") + hex + End);
  const CommandOutcome outcome = RunHex2kit({"--check", Path()});
  EXPECT_EQ(outcome.out,
            Path() +
                ": 30 lines converted, 2 records sound of types 00 01, 3 data bytes at 1000-1002; "
                "29 defects, 0 warnings\n");
}

// ---- Past the bound of the ranges kept -------------------------------------

// One byte at every other address from 0, each range of its own; type 04
// records where the addresses pass 64 KiB.
std::string ManyRanges(std::vector<std::uint32_t> starts) {
  std::string hex;
  std::uint32_t base = 0;
  char header[16];
  for (std::uint32_t first : starts) {
    // Compares the upper 16 bits with those last announced, so a type 04 record is written on a
    // change in either direction and none is needed at first, when the base is 0. The last rising
    // start, 159998 = 000270FEh, has base 0002 and the record address 70FE.
    if (first >> 16 != base) {
      base = first >> 16;
      std::snprintf(header, sizeof header, "%04X", base);
      hex += Record("02000004", header);
    }
    // Eight characters and the terminating NUL, well within the 16 of `header`.
    std::snprintf(header, sizeof header, "01%04X00", first & 0xFFFF);
    hex += Record(header, "5A");
  }
  return hex + End;
}

// The one-address gap keeps neighbours from joining, so `count` addresses make exactly `count`
// ranges.
std::vector<std::uint32_t> EveryOtherAddress(std::uint32_t count) {
  std::vector<std::uint32_t> starts;
  for (std::uint32_t range = 0; range < count; ++range) starts.push_back(range * 2);
  return starts;
}

// Rising, the lowest of them are listed too; falling, the lowest come last,
// when only their count is still kept.
TEST_F(DamagedHex, EightyThousandRangesInRisingOrFallingOrderAreCountedExactly) {
  const std::vector<std::uint32_t> rising = EveryOtherAddress(80000);
  WriteTestFile(Path(), ManyRanges(rising));
  // Eight ranges are spelled out and the rest counted: 80000 - 8 = 79992.
  EXPECT_NE(RunHex2kit({"--check", Path()})
                .out.find(", 80000 data bytes at 00000000-000270FE in 80000 ranges: 00000000-00000000 "
                          "00000002-00000002 00000004-00000004 00000006-00000006 00000008-00000008 "
                          "0000000A-0000000A 0000000C-0000000C 0000000E-0000000E and 79992 more; "),
            std::string::npos);
  // The braces build a reversed copy from the iterator pair.
  WriteTestFile(Path(), ManyRanges({rising.rbegin(), rising.rend()}));
  const std::string falling = RunHex2kit({"--check", Path()}).out;
  // The "; " straight after the count proves that no list of ranges follows.
  EXPECT_NE(falling.find(", 80000 data bytes at 00000000-000270FE in 80000 ranges; "), std::string::npos)
      << falling;
}

// In no order, the count is not known with bounded memory: the span is, and
// a count that is surely passed.
TEST_F(DamagedHex, RangesInNoOrderPastTheBoundGiveTheSpanAndWhatIsSurelyPassed) {
  std::vector<std::uint32_t> starts = EveryOtherAddress(80000);
  // The seed is fixed, but std::shuffle may order differently from one standard library to
  // another, so the check below accepts either wording.
  std::shuffle(starts.begin(), starts.end(), std::mt19937(16));
  WriteTestFile(Path(), ManyRanges(starts));
  const CommandOutcome outcome = RunHex2kit({"--check", Path()});
  const std::string span = ", 80000 data bytes at 00000000-000270FE in ";
  const std::size_t at = outcome.out.find(span);
  // Has to stop the test here: with npos the substr below would start at a meaningless place.
  ASSERT_NE(at, std::string::npos) << outcome.out;
  const std::string rest = outcome.out.substr(at + span.size());
  // "more than " is 10 characters, so the number starts at 10. The && keeps std::stoul, which
  // throws without digits, from the other wording. The number must be below 80000, or "more than"
  // would be untrue.
  const bool moreThan = rest.starts_with("more than ") && std::stoul(rest.substr(10)) < 80000;
  EXPECT_TRUE(moreThan || rest.starts_with("an unknown number of ranges")) << outcome.out;
}

// ---- The kit's memory --------------------------------------------------------

TEST_F(DamagedHex, DataOutsideTheKitsMemoryIsADefectAtItsLine) {
  // Four records of four bytes at 0000, 0004, 0008 and 000C: they adjoin, so a single finding for
  // 0000-000F is expected, at the first line.
  std::string program;
  for (int line = 0; line < 4; ++line) {
    char header[16];
    std::snprintf(header, sizeof header, "04%04X00", line * 4);
    program += Record(header, "00112233");
  }
  struct MemoryCase {
    const char* what;
    std::string hex;
    const char* memory;
    // Unlike those of Damaged, these lines bring their own colon after the file name.
    std::string findings;
  };
  // Four bytes from A7FE reach A801, so only A800-A801 lie outside. The adjoining ranges 8000-9FFF
  // and A000-A7FF are reported as one, 8000-A7FF, and their digits may be in either case.
  const MemoryCase cases[] = {
      {"a program without its ORG", program + End, "8000-9FFF",
       ":1: data at 0000-000F is outside the kit's memory 8000-9FFF\n"},
      {"inside", Record("04900000", "00112233") + End, "8000-9FFF,a000-a7ff", ""},
      {"across the end of the memory", Record("04A7FE00", "00112233") + End, "8000-9FFF,A000-A7FF",
       ":1: data at A800-A801 is outside the kit's memory 8000-A7FF\n"},
      {"an address record becomes data at 0000", ":020000040800F2\n" + Record("04800000", "00112233") + End,
       "8000-9FFF",
       ":1: warning: type 04 address record becomes KIT data at 0000, not an address change\n"
       ":1: data at 0000-0001 is outside the kit's memory 8000-9FFF\n"},
  };
  for (const MemoryCase& memory : cases) {
    WriteTestFile(Path(), memory.hex);
    const CommandOutcome outcome = RunHex2kit({"--check", "--memory", memory.memory, Path()});
    std::string expected;
    for (std::size_t at = 0, end; (end = memory.findings.find('\n', at)) != std::string::npos; at = end + 1)
      expected += Path() + memory.findings.substr(at, end + 1 - at);
    EXPECT_EQ(outcome.err, expected) << memory.what;
    // The colon in ": data at" matters: the type 04 warning also holds "data at", but after "KIT",
    // and a warning alone must not give status 1.
    EXPECT_EQ(outcome.status, memory.findings.find(": data at") == std::string::npos ? 0 : 1) << memory.what;
  }
}

// F.HEX is never written here, so the message has to be about the option and not about the absent
// file. Refused are a lone address, a falling range, a trailing comma, more than four digits and a
// letter that is no hex digit.
TEST_F(DamagedHex, MemoryThatIsNoRangeIsAUsageError) {
  for (const char* memory : {"", "8000", "9FFF-8000", "8000-9FFF,", "80000-9FFFFFFFF", "8000-9FFG"}) {
    const CommandOutcome outcome = RunHex2kit({"--check", "--memory", memory, Path()});
    EXPECT_EQ(outcome.status, 2) << memory;
    EXPECT_EQ(outcome.err.rfind("hex2kit: --memory", 0), 0U) << outcome.err;
  }
}

// The send refuses before it opens the port: nothing can reach the kit.
TEST_F(DamagedHex, SendRefusesDataOutsideTheKitsMemoryBeforeItsFirstByte) {
  WriteTestFile(Path(), Record("04000000", "00112233") + End);
  // Nothing exists under this name, so an attempt to open it would fail with a message naming it;
  // the last check looks for that name.
  const std::string port = directory / "no-such-port";
  const CommandOutcome outcome = RunHex2kit({"--send", port, "--memory", "8000-9FFF", Path()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("hex2kit: " + Path() +
                             ": not sent: data of the KIT file lies outside the kit's memory 8000-9FFF\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.err.find("no-such-port"), std::string::npos) << "the port is never opened\n"
                                                                 << outcome.err;
}

}  // namespace
