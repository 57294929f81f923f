// Reading what a kit sends back: one KIT line, a whole dump in KIT lines,
// Intel HEX records or S-records among the noise a monitor adds, the memory
// that results (only what was asked for, within its bound, with what it
// left out and what came twice counted), and the Intel HEX file written of it.
#include "receive/dump_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/system.h"
#include "receive/hex_writer.h"
#include "receive/kit_line.h"
#include "scratch_directory.h"

namespace {

// One record with its checksum: "LLAAAATT" and the data in hex.
std::string Record(const std::string& digits) {
  // The sum covers the length, address, type and data bytes, and the checksum is what brings it to
  // a multiple of 0x100. For "028000003132" the sum is 0xE5, so the record ends in 1B.
  unsigned sum = 0;
  for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
    sum += static_cast<unsigned>(std::stoul(digits.substr(at, 2), nullptr, 16));
  char checksum[3];
  // The outer mask matters when the low byte of the sum is 0: 0x100 would print as three digits
  // and overrun the two characters the buffer has room for.
  std::snprintf(checksum, sizeof checksum, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return ":" + digits + checksum;
}

// One S-record with its count and checksum: "S" and the type, then the
// address and the data in hex.
std::string SRecord(char type, const std::string& digits) {
  // The count takes in the address, the data and the checksum byte itself, hence the + 1, and it
  // is part of the sum. "80003132" is 4 bytes, so the count is 5 and the sum starts from it.
  unsigned sum = static_cast<unsigned>(digits.size() / 2 + 1);
  for (std::size_t at = 0; at + 1 < digits.size(); at += 2)
    sum += static_cast<unsigned>(std::stoul(digits.substr(at, 2), nullptr, 16));
  char text[6];
  // The buffer serves twice: the count is copied into the record before the checksum overwrites
  // it.
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(digits.size() / 2 + 1));
  std::string record = std::string("S") + type + text + digits;
  // S-records use the ones' complement, unlike the two's complement of Intel HEX. With type 1 and
  // "80003132" the sum is 0xE8 and the checksum 17.
  std::snprintf(text, sizeof text, "%02X", ~sum & 0xFF);
  return record + text;
}

// Flattens an image into a map by walking its ranges, so that a whole image can be compared at
// once, gaps included: an address the image does not hold has no key.
std::map<std::uint32_t, std::uint8_t> BytesOf(const MemoryImage& image) {
  std::map<std::uint32_t, std::uint8_t> bytes;
  // The counter is 64 bits wide because a range may end at FFFFFFFF. A 32-bit one would wrap to 0
  // there and the loop would not end.
  for (const AddressRange& range : ImageRanges(image))
    for (std::uint64_t address = range.first; address <= range.last; ++address)
      ImageByteAt(image, static_cast<std::uint32_t>(address), bytes[static_cast<std::uint32_t>(address)]);
  return bytes;
}

// Builds the expected map for consecutive addresses from `first` on. Data that wraps needs a
// second call or a map written out, as the wrapping cases do.
std::map<std::uint32_t, std::uint8_t> BytesFrom(std::uint32_t first, std::vector<std::uint8_t> values) {
  std::map<std::uint32_t, std::uint8_t> bytes;
  for (const std::uint8_t value : values) bytes[first++] = value;
  return bytes;
}

// One line of text and what ReadKitLine should make of it. `problem` is "" unless the kind is Bad.
struct LineCase {
  const char* text;
  KitLineKind kind;
  std::uint16_t address;
  std::vector<std::uint8_t> bytes;
  bool closes;
  const char* problem;
};

// The rows fix where the bytes stop. After a wider gap, text with one character for each byte
// before it is the ASCII column: "AB CD" has 5 characters after 5 bytes and is dropped. "03 04"
// has 5 characters after 3 bytes, so it is read as two more bytes. A $ inside the column does not
// close the dump, while one after the last byte does. An address of three digits makes the line
// Other, not Bad.
TEST(KitLine, IsReadWithItsMarksAndWithoutTheAsciiColumn) {
  const std::vector<LineCase> cases = {
      {"8000: 31 32 33", KitLineKind::Data, 0x8000, {0x31, 0x32, 0x33}, false, ""},
      {"  00ff: ab Cd\t", KitLineKind::Data, 0x00FF, {0xAB, 0xCD}, false, ""},
      {"000C: 75 90 55 80 FE$", KitLineKind::Data, 0x000C, {0x75, 0x90, 0x55, 0x80, 0xFE}, true, ""},
      {"000C: 75 90 $", KitLineKind::Data, 0x000C, {0x75, 0x90}, true, ""},
      {"8000: 41 42 43  ABC", KitLineKind::Data, 0x8000, {0x41, 0x42, 0x43}, false, ""},
      {"8000: 41 42 20 43 44  AB CD", KitLineKind::Data, 0x8000, {0x41, 0x42, 0x20, 0x43, 0x44}, false, ""},
      {"8000: 00 01  ..", KitLineKind::Data, 0x8000, {0x00, 0x01}, false, ""},
      {"8000: 00 01 02  03 04", KitLineKind::Data, 0x8000, {0, 1, 2, 3, 4}, false, ""},
      {"8000: 31 32 33 34  35 36 37 38  12345678",
       KitLineKind::Data,
       0x8000,
       {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38},
       false,
       ""},
      {"8000: 24 31  $1", KitLineKind::Data, 0x8000, {0x24, 0x31}, false, ""},
      {"8000:31", KitLineKind::Data, 0x8000, {0x31}, false, ""},
      {"$", KitLineKind::Mark, 0, {}, false, ""},
      {" $$ ", KitLineKind::Mark, 0, {}, true, ""},
      {"", KitLineKind::Blank, 0, {}, false, ""},
      {"   ", KitLineKind::Blank, 0, {}, false, ""},
      {"D 8000 80FF", KitLineKind::Other, 0, {}, false, ""},
      {">", KitLineKind::Other, 0, {}, false, ""},
      {"800: 31", KitLineKind::Other, 0, {}, false, ""},
      {"8000: 3G 32", KitLineKind::Bad, 0x8000, {}, false, "'3G' is not a byte"},
      {"8000: 31 323", KitLineKind::Bad, 0x8000, {0x31}, false, "'323' is not a byte"},
      {"8000: 31 3", KitLineKind::Bad, 0x8000, {0x31}, false, "'3' is not a byte"},
      {"8000:", KitLineKind::Bad, 0x8000, {}, false, "no bytes after the address"},
      {"8000: $", KitLineKind::Bad, 0x8000, {}, false, "no bytes after the address"},
  };
  // One KitLine goes through all the rows, so anything ReadKitLine leaves over from the line
  // before shows up as a mismatch in the next row.
  KitLine line;
  for (const LineCase& test : cases) {
    SCOPED_TRACE(test.text);
    ReadKitLine(test.text, line);
    EXPECT_EQ(line.kind, test.kind);
    EXPECT_EQ(line.problem, test.problem);
    // Of a Bad line just the kind and the problem are compared. The address and bytes in those
    // rows are not checked.
    if (line.kind == KitLineKind::Bad) continue;
    EXPECT_EQ(line.address, test.address);
    EXPECT_EQ(line.bytes, test.bytes);
    EXPECT_EQ(line.closes, test.closes);
  }
}

// A dump, the state it ends in and what the reader must have gathered. `state` stays Reading when
// the text holds no end mark or end record.
struct DumpCase {
  const char* what;
  std::string text;
  DumpState state;
  std::map<std::uint32_t, std::uint8_t> bytes;
  std::uint64_t otherLines;
  std::string unread;  // what is left after the end
};

// The expected counts and rests follow a few rules. Blank lines count in `otherLines`, but marks
// and records do not. "\n\r" is one line end, so "x\n\r\n\r" is the noise x and one blank line. An
// end record or a closing $ after data ends the dump at its last character, which leaves the line
// end unread. A $ alone on its line is settled at the line end, which is then used up. A $ before
// the first data does not close the dump.
std::vector<DumpCase> DumpCases() {
  const std::string end = ":00000001FF\r\n";
  return {
      {"KIT lines after the echo, the prompt after the closing $",
       "D 8000 8002\r\n$\r\n8000: 31 32\r\n8002: 33$\r\n> ", DumpState::Closed,
       BytesFrom(0x8000, {0x31, 0x32, 0x33}), 1, "\r\n> "},
      {"an ASCII column holding $", "8000: 24 31  $1\r\n8002: 32$", DumpState::Closed,
       BytesFrom(0x8000, {0x24, 0x31, 0x32}), 0, ""},
      {"$ alone after the data closes", "$\n8000: 31\n$\n8001: 32\n", DumpState::Closed,
       BytesFrom(0x8000, {0x31}), 0, "8001: 32\n"},
      {"an empty KIT text", "$$\r\n", DumpState::Closed, {}, 0, "\r\n"},
      {"Intel HEX with prompts and blank lines",
       "> D 8000 8002\r\n\r\n" + Record("028000003132") + "\r\n" + Record("0180020033") + "\r\n" + end + "> ",
       DumpState::EndRecord, BytesFrom(0x8000, {0x31, 0x32, 0x33}), 2, "\r\n> "},
      {"LF CR and CR line ends", "x\n\r\n\r8000: 31\r\r8001: 32$", DumpState::Closed,
       BytesFrom(0x8000, {0x31, 0x32}), 3, ""},
      {"a 04 record above FFFF", Record("020000040001") + "\n" + Record("01FFFF0041") + "\n" + end,
       DumpState::EndRecord, BytesFrom(0x1FFFF, {0x41}), 0, "\r\n"},
      {"a 02 record's offsets wrap in their segment",
       Record("020000021000") + "\n" + Record("02FFFF004142") + "\n" + end,
       DumpState::EndRecord,
       {{0x1FFFF, 0x41}, {0x10000, 0x42}},
       0,
       "\r\n"},
      {"a KIT line past FFFF goes on at 0000",
       "FFFF: 41 42$",
       DumpState::Closed,
       {{0xFFFF, 0x41}, {0, 0x42}},
       0,
       ""},
      {"the later byte of an address given twice", "8000: 31 32\r\n8001: 33$", DumpState::Closed,
       BytesFrom(0x8000, {0x31, 0x33}), 0, ""},
      {"no end at all: the last line without its line end", "8000: 31 32", DumpState::Reading,
       BytesFrom(0x8000, {0x31, 0x32}), 0, ""},
      {"a long line of noise", std::string(DumpLineKept + 10, 'x') + "\n8000: 31$", DumpState::Closed,
       BytesFrom(0x8000, {0x31}), 1, ""},
      {"S-records: a header, S1 data, a count, S9 with the prompt right after it",
       "D 8000 8002\r\n" + SRecord('0', "000048") + "\r\n" + SRecord('1', "80003132") + "\r\n" +
           SRecord('1', "800233") + "\r\n" + SRecord('5', "0002") + "\r\n" + SRecord('9', "0000") + "> ",
       DumpState::EndRecord, BytesFrom(0x8000, {0x31, 0x32, 0x33}), 1, "> "},
      {"S2 data and S8, S3 data and S7",
       SRecord('2', "01FFFF41") + "\n" + SRecord('8', "000000") + "\n" + SRecord('3', "1234567842") + "\n",
       DumpState::EndRecord, BytesFrom(0x1FFFF, {0x41}), 0, "\n" + SRecord('3', "1234567842") + "\n"},
      {"S3 data and S7", SRecord('3', "123456784243") + "\n" + SRecord('7', "00000000") + "\n",
       DumpState::EndRecord, BytesFrom(0x12345678, {0x42, 0x43}), 0, "\n"},
      {"an S1 record past FFFF goes on at 0000",
       SRecord('1', "FFFF4142") + "\n",
       DumpState::Reading,
       {{0xFFFF, 0x41}, {0, 0x42}},
       0,
       ""},
      {"words that start with S are noise", "S1 ready\r\nSTART\r\nS\r\n8000: 31$", DumpState::Closed,
       BytesFrom(0x8000, {0x31}), 3, ""},
  };
}

// Runs each dump through two fresh readers, fed in different ways, and holds both to the same
// expectations.
TEST(DumpReader, ReadsTheDataAmongTheNoiseToItsEnd) {
  for (const DumpCase& test : DumpCases()) {
    SCOPED_TRACE(test.what);
    // The result must not depend on how the text is split between calls, so a record, a line end
    // or a mark may be cut at any byte.
    for (const bool byteByByte : {false, true}) {
      DumpReader reader;
      std::size_t used = 0;
      if (byteByByte) {
        while (used < test.text.size() && ReadDumpBytes(reader, test.text.substr(used, 1)) == 1) ++used;
        if (used < test.text.size() && reader.state == DumpState::Reading) ++used;
      } else {
        // The return value is the number of bytes taken, so the rest of the text starts at that
        // index. The loop above finds the same index by stopping at the first byte the reader does
        // not take.
        used = ReadDumpBytes(reader, test.text);
      }
      // Has to come before the checks: the row whose last line has no line end expects that line's
      // bytes too, with the state still Reading.
      FinishDump(reader);
      EXPECT_EQ(reader.state, test.state) << reader.problem;
      EXPECT_EQ(BytesOf(reader.memory.image), test.bytes);
      EXPECT_EQ(reader.otherLines, test.otherLines);
      EXPECT_EQ(test.text.substr(used), test.unread);
    }
  }
}

// A dump that must fail. `line` counts from 1 and includes noise lines. `shown` is the failing
// line as reported, or null where it is not compared.
struct FailureCase {
  std::string text;
  std::uint64_t line;
  const char* problem;
  const char* shown;
};

// Most rows are wrong in a single way, so that the message is about that fault. ":0100000400FB",
// for instance, has a correct checksum and fails on the length of its type. In ":03800000313233"
// the last byte, 33, is taken as the checksum, which leaves 2 data bytes against a count of 3. The
// count of an S-record covers the checksum, so 06 is held against 80 00 31 32 17, which is 5
// bytes. Control characters come back escaped in both the problem and the line.
TEST(DumpReader, FailsAtABadRecordOrKitLineWithThatLine) {
  const std::vector<FailureCase> cases = {
      {"D 8000\r\n:0280000031329A\r\n", 2, "checksum is 9A, should be 1B", ":0280000031329A"},
      {"> \r\n8000: 31 32\r\n8002: 3G 34\r\n", 3, "'3G' is not a byte", "8002: 3G 34"},
      {":03800000313233\r\n", 1, "the byte count 03 does not match the 2 data bytes", ":03800000313233"},
      {":0280000031329\r\n", 1, "an odd number of digits", ":0280000031329"},
      {":02800006313215\r\n", 1, "record type 06 is not one of 00 to 05", ":02800006313215"},
      {":0100000400FB\r\n", 1, "a record of type 04 holds 2 bytes, not 1", ":0100000400FB"},
      {"8000: 31\x07 32\r\n", 1, "'31\\x07' is not a byte", "8000: 31\\x07 32"},
      {"8000: " + std::string(DumpLineKept, '3') + "\n", 1, "longer than 16384 characters", nullptr},
      {"S10580003132FF\r\n", 1, "checksum is FF, should be 17", "S10580003132FF"},
      {"S1068000313217\r\n", 1, "the byte count 06 does not match the 5 bytes after it", "S1068000313217"},
      {"S1028000\r\n", 1, "too short for an S1 record", "S1028000"},
      {"S10580003G3217\r\n", 1, "'3G' is not a hex byte", "S10580003G3217"},
      {"S4030000FC\r\n", 1, "record type S4 is not one of S0 to S9", "S4030000FC"},
      {SRecord('9', "000041") + "\r\n", 1, "an S9 record holds no data, not 1 bytes", nullptr},
      {SRecord('1', "800031") + "\r\n" + SRecord('5', "0002") + "\r\n", 2,
       "the count record says 2 data records, the dump gave 1", nullptr},
  };
  for (const FailureCase& test : cases) {
    // Cut short because one row is longer than DumpLineKept.
    SCOPED_TRACE(test.text.substr(0, 40));
    DumpReader reader;
    ReadDumpBytes(reader, test.text);
    FinishDump(reader);
    EXPECT_EQ(reader.state, DumpState::Failed);
    EXPECT_EQ(reader.failedLine, test.line);
    EXPECT_EQ(reader.problem, test.problem);
    if (test.shown != nullptr) {
      EXPECT_EQ(reader.failedText, test.shown);
    }
    // The line buffer must keep its bound even when the dump sends a line that is too long.
    EXPECT_LE(reader.line.size(), DumpLineKept);
  }
}

// The note is for a last line that holds data, which may have been cut off in the middle. A prompt
// waiting without a line end is normal and must not set it.
TEST(DumpReader, ANoteOfALastDataLineWithoutItsLineEnd) {
  DumpReader reader;
  ReadDumpBytes(reader, "8000: 31 32\r\n8002: 33");
  FinishDump(reader);
  EXPECT_TRUE(reader.lastLineUnended);
  DumpReader prompt;
  ReadDumpBytes(prompt, "8000: 31 32\r\n> ");
  FinishDump(prompt);
  EXPECT_FALSE(prompt.lastLineUnended);
}

TEST(DumpReader, KeepsOnlyTheAddressesAskedForAndTalliesTheRest) {
  DumpReader reader;
  // Set before the first byte is read, since the filter applies as the bytes arrive.
  reader.memory.kept = {{0x8001, 0x8002}, {0x8010, 0x8010}};
  ReadDumpBytes(reader, "8000: 30 31 32 33\r\n800F: 3F 40 41\r\n9000: 50 51\r\nA000: 60$");
  EXPECT_EQ(BytesOf(reader.memory.image),
            (std::map<std::uint32_t, std::uint8_t>{{0x8001, 0x31}, {0x8002, 0x32}, {0x8010, 0x40}}));
  const AddressTally& outside = reader.memory.outside;
  // 8000, 8003, 800F, 8011, 9000, 9001 and A000.
  EXPECT_EQ(outside.bytes, 7U);
  // Asserted, not just expected, because the lines below index the runs. The runs past the first
  // RunsKept are merely counted in `moreRuns`.
  ASSERT_EQ(outside.runs.size(), RunsKept);
  EXPECT_EQ(outside.runs[0].first, 0x8000U);
  EXPECT_EQ(outside.runs[1].first, 0x8003U);
  EXPECT_EQ(outside.runs[2].first, 0x800FU);
  EXPECT_EQ(outside.runs[3].first, 0x8011U);
  EXPECT_EQ(outside.moreRuns, 2U);  // 9000-9001 and A000
  // Counts kept and left-out bytes alike: 4 + 3 + 2 + 1 from the four lines, which is 3 kept and 7
  // outside.
  EXPECT_EQ(reader.memory.givenBytes, 10U);
}

TEST(DumpReader, CountsTheAddressesGivenTwoDifferentBytes) {
  DumpReader reader;
  ReadDumpBytes(reader, "8000: 31 32 33\r\n8000: 31 42 43$");
  // A byte given again counts as replaced even if it is the same. 8000 gets 31 twice, so there are
  // 3 replaced bytes but 2 conflicts.
  EXPECT_EQ(reader.memory.replacedBytes, 3U);
  EXPECT_EQ(reader.memory.conflictCount, 2U);
  ASSERT_EQ(reader.memory.conflicts.size(), 2U);
  EXPECT_EQ(reader.memory.conflicts[0].address, 0x8001U);
  EXPECT_EQ(reader.memory.conflicts[0].earlier, 0x32);
  EXPECT_EQ(reader.memory.conflicts[0].later, 0x42);
  // Thirty addresses go from 00 to FF. The count must reach 30 while the list of conflicts stops
  // at ConflictsKept.
  DumpReader many;
  std::string text;
  for (int pass = 0; pass < 2; ++pass) {
    text += "8000:";
    for (int index = 0; index < 30; ++index) text += pass == 0 ? " 00" : " FF";
    text += "\r\n";
  }
  ReadDumpBytes(many, text);
  EXPECT_EQ(many.memory.conflictCount, 30U);
  EXPECT_EQ(many.memory.conflicts.size(), ConflictsKept);
}

TEST(DumpReader, StopsADumpThatGivesMoreThanAnyKitHolds) {
  DumpReader reader;
  // Starting one byte below the limit saves sending a dump of that size. The first byte, 31, still
  // fits and the second, 32, is one too many.
  reader.memory.givenBytes = DumpBytesMost - 1;
  const std::string text = "8000: 31 32\r\n8002: 33$";
  // The reader must stop taking text at the limit, so the second line is not used up.
  EXPECT_LT(ReadDumpBytes(reader, text), text.size());
  EXPECT_EQ(reader.state, DumpState::Full);
  EXPECT_EQ(BytesOf(reader.memory.image), BytesFrom(0x8000, {0x31}));
}

TEST(DumpReader, NotesTheFirstLineWhoseDataRunsPastFFFFFFFF) {
  DumpReader reader;
  ReadDumpBytes(reader, "> \r\n" + Record("02000004FFFF") + "\r\n" +
                            Record("10FFF800" + std::string(32, '5')) + "\r\n" + Record("02FFFF004142") +
                            "\r\n:00000001FF");
  EXPECT_EQ(reader.state, DumpState::EndRecord);
  EXPECT_EQ(reader.wrapLine, 3U);
  EXPECT_EQ(reader.wrappedBytes, 9U);
  std::map<std::uint32_t, std::uint8_t> bytes = BytesFrom(0xFFFFFFF8, std::vector<std::uint8_t>(8, 0x55));
  bytes.merge(BytesFrom(0, std::vector<std::uint8_t>(8, 0x55)));
  bytes[0xFFFFFFFF] = 0x41;
  bytes[0] = 0x42;
  EXPECT_EQ(BytesOf(reader.memory.image), bytes);
  // Eight bytes from FFFFFFF8 end exactly at FFFFFFFF, which is not yet a wrap.
  DumpReader within;
  ReadDumpBytes(within, Record("02000004FFFF") + "\n" + Record("08FFF800" + std::string(16, '5')) + "\n");
  EXPECT_EQ(within.wrapLine, 0U);
}

TEST(MemoryImage, TheMissingRunsOfARange) {
  MemoryImage image;
  for (const std::uint32_t address : {0x2000U, 0x2001U, 0x2005U, 0x2100U}) PutImageByte(image, address, 0);
  // The range starts one before the first byte held and ends one before 2100, so it opens and
  // closes with a gap, and the byte at 2100 must not matter.
  const std::vector<AddressRange> missing = MissingRanges(image, {0x1FFF, 0x20FF});
  ASSERT_EQ(missing.size(), 3U);
  EXPECT_EQ((std::pair{missing[0].first, missing[0].last}), (std::pair{0x1FFFU, 0x1FFFU}));
  EXPECT_EQ((std::pair{missing[1].first, missing[1].last}), (std::pair{0x2002U, 0x2004U}));
  EXPECT_EQ((std::pair{missing[2].first, missing[2].last}), (std::pair{0x2006U, 0x20FFU}));
  EXPECT_TRUE(MissingRanges(image, {0x2000, 0x2001}).empty());
  // A range at the very top, where stepping past the last address would wrap to 0.
  EXPECT_EQ(MissingRanges(image, {0xFFFFFFFF, 0xFFFFFFFF}).size(), 1U);
}

// Writes the bytes through the program's own file channel and gives back the file as it stands on
// disk.
std::string HexFileOf(const std::map<std::uint32_t, std::uint8_t>& bytes) {
  MemoryImage image;
  for (const auto& [address, value] : bytes) PutImageByte(image, address, value);
  const ScratchDirectory directory;
  // The path is one of the host's, so it must be taken as it is and not go through the DOS name
  // rules.
  SetFileNaming(FileNaming::Host);
  OpenForWriting(KitChannel, directory / "OUT.HEX");
  WriteIntelHex(image, KitChannel);
  // The file has to be closed before it is read back, or output still buffered would be missing.
  CloseAllFiles();
  std::ifstream file(directory / "OUT.HEX", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Records break at multiples of 16, not after 16 bytes. The 30 bytes from 8003 split into 13 up to
// 800F, 16 from 8010 and 1 at 8020. 1FFFF and 20000 are neighbours but differ in their upper half,
// so each needs a 04 record of its own.
TEST(HexWriter, RecordsOfSixteenInsideTheirRowsAndA04AboveFFFF) {
  std::map<std::uint32_t, std::uint8_t> bytes = BytesFrom(0x8003, std::vector<std::uint8_t>(30, 0x55));
  bytes[0x1FFFF] = 0x41;
  bytes[0x20000] = 0x42;
  EXPECT_EQ(HexFileOf(bytes), Record("0D80030055555555555555555555555555") + "\r\n" +
                                  Record("10801000" + std::string(32, '5')) + "\r\n" + Record("0180200055") +
                                  "\r\n" + Record("020000040001") + "\r\n" + Record("01FFFF0041") + "\r\n" +
                                  Record("020000040002") + "\r\n" + Record("0100000042") + "\r\n" +
                                  ":00000001FF\r\n");
  // An empty image still gives a complete file, just the end record.
  EXPECT_EQ(HexFileOf({}), ":00000001FF\r\n");
}

}  // namespace
