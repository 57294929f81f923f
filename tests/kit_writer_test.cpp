/*
 * Converts hex records to KIT text and checks the result at two levels. The KitWriterFile tests
 * run whole conversions and compare all bytes of the output: a "$", for each record a line end,
 * its address and its data, then a closing "$". The KitWriterRoutines tests call CollectKitData
 * and CloseKitLine directly. These two work through Program.PendingText: the first fills it with
 * pairs, the second needs it to hold at least one character.
 */
#include "convert/kit_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/stop/errors.h"
#include "convert/hex_record.h"
#include "convert_test_files.h"
#include "state/program_state.h"

namespace {

std::string Repeated(std::string_view text, int count) {
  std::string result;
  for (int index = 0; index < count; ++index) result += text;
  return result;
}

struct KitCase {
  const char* what;
  std::string hex;
  // An optional keeps a stopped run apart from one that writes a file, however short; even an
  // empty input gives "$$".
  std::optional<std::string> kit;  // nothing: the run stops, no KIT file
};

// Each pair is followed by a blank, and closing a line takes the last one off. So ":10" gives
// sixteen empty pairs, sixteen blanks, of which fifteen remain before the "$". In the odd line the
// third pair is empty: "AB C" and two blanks lose one and end as "AB C $". A negative length
// leaves no text to close, so the run stops at the next record or at the end.
std::vector<KitCase> KitCases() {
  const std::string& worked = WorkedExampleKit();
  return {
      {"empty file", "", "$$"},
      {"end record first", ":00000001FF\r\n:0300000002000CEF\r\n", "$$"},
      {"lines after the end record are never read",
       ":0300000002000CEF\r\n:05000C0075905580FE17\r\n:00000001FF\r\n:\r\n\r\n", worked},
      {"no end record", ":0300000002000CEF\r\n:05000C0075905580FE17\r\n", worked},
      {"no end record, no last line end", ":0300000002000CEF\r\n:05000C0075905580FE17", worked},
      {"LF line ends", ":0300000002000CEF\n:05000C0075905580FE17\n:00000001FF\n", worked},
      {"CR line ends", ":0300000002000CEF\r:05000C0075905580FE17\r:00000001FF\r", worked},
      {"1Ah ends the file", ":0300000002000CEF\r\n\x1a:1\r\n", "$\r\n0000: 02 00 0C$"},
      {"record length 1", ":01000000AA55\r\n:00000001FF\r\n", "$\r\n0000: AA$"},
      {"255 data bytes make one unbroken line", ":FF000000" + Repeated("5A", 255) + "CC\r\n",
       "$\r\n0000: " + Repeated("5A ", 254) + "5A$"},
      {"case is kept", ":0200ff00abcd83\r\n", "$\r\n00ff: ab cd$"},
      {"a bare count takes empty pairs", ":10\r\n", "$\r\n: " + std::string(15, ' ') + "$"},
      {"lower-case count is the count of the data", ":1a000000" + Repeated("AB", 26) + "CC\r\n",
       "$\r\n0000: " + Repeated("AB ", 25) + "AB$"},
      {"lower-case count with lower-case data", ":0a200000a0a1a2a3a4a5a6a7a8a969\r\n",
       "$\r\n2000: a0 a1 a2 a3 a4 a5 a6 a7 a8 a9$"},
      {"odd line ends in a one-character pair", ":03000000ABC\r\n", "$\r\n0000: AB C $"},
      {"type 04 record is copied", ":020000040800F2\r\n:0300000002000CEF\r\n:00000001FF\r\n",
       "$\r\n0000: 08 00\r\n0000: 02 00 0C$"},
      {"negative length stops at the next record", ":  00000000\r\n:0300000002000CEF\r\n", std::nullopt},
      {"negative length stops at the end", ":0300000002000CEF\r\n:  000000\r\n", std::nullopt},
      {"colon alone stops", ":0300000002000CEF\r\n:\r\n", std::nullopt},
      {"two-character line stops", ":0300000002000CEF\r\n:1\r\n", std::nullopt},
      {"empty line stops", ":0300000002000CEF\r\n\r\n:00000001FF\r\n", std::nullopt},
  };
}

TEST(KitWriterFile, BytesOfEachCase) {
  for (const KitCase& kitCase : KitCases()) EXPECT_EQ(ConvertText(kitCase.hex), kitCase.kit) << kitCase.what;
}

TEST(KitWriterFile, WorkedExampleGivesItsFortyBytes) {
  const auto kit = ConvertText(WorkedExampleHex());
  ASSERT_TRUE(kit.has_value());
  // 1 for the first "$", 2 + 6 + 8 for the line with three bytes, 2 + 6 + 14 for the one with
  // five, and 1 for the last "$".
  EXPECT_EQ(kit->size(), 40U);
  EXPECT_EQ(*kit, WorkedExampleKit());
}

// Records of one byte, after one of seventeen that lays them out so that
// the CR of the last one is the last byte of the first read (64 KiB) and
// its LF the first byte of the next. The KIT text is the one that the same
// records with LF alone give, whose line ends fall elsewhere.
TEST(KitWriterFile, LineEndSplitByTheReadBufferStartsNoRecord) {
  const auto hexWith = [](std::string_view lineEnd) {
    // With CR LF this record takes 47 bytes and each of the 4366 below takes 15: 47 + 65490 =
    // 65537. The last LF is therefore at offset 65536, the first byte past 64 KiB.
    std::string hex = ":11000000" + Repeated("5A", 17) + "00" + std::string(lineEnd);
    for (int record = 0; record < 4366; ++record) hex += ":01000000A500" + std::string(lineEnd);
    return hex + ":00000001FF" + std::string(lineEnd);
  };
  const std::string crlf = hexWith("\r\n");
  // Guards the layout: if the record lengths changed, the test could still pass without a split
  // line end.
  ASSERT_EQ(crlf[(std::size_t{64} << 10) - 1], '\r');
  ASSERT_EQ(crlf[std::size_t{64} << 10], '\n');
  const auto kit = ConvertText(crlf);
  ASSERT_TRUE(kit.has_value());
  EXPECT_EQ(kit, ConvertText(hexWith("\n")));
  EXPECT_EQ(kit->substr(kit->size() - 11), "\r\n0000: A5$");
  // The 4366 short records and the long one before them. An LF taken for an empty line would stop
  // the run.
  EXPECT_EQ(std::count(kit->begin(), kit->end(), '\n'), 4367) << "one KIT line per record";
}

TEST(KitWriterFile, LongerOlderKitFileKeepsNoOldBytes) {
  ScratchDirectory directory;
  WriteTestFile(directory / "T.HEX", ":01000000AA55\r\n");
  // The new text has 12 bytes, so writing over the start alone would leave 988 of these behind.
  WriteTestFile(directory / "T.KIT", std::string(1000, 'x'));
  ASSERT_EQ(RunHex2kit({directory / "T.HEX"}).status, 0);
  EXPECT_EQ(ReadTestFileIfAny(directory / "T.KIT"), "$\r\n0000: AA$");
}

class KitWriterRoutines : public testing::Test {
 protected:
  // Program is shared by the tests of this process, so text left pending by one would otherwise
  // reach the next.
  void SetUp() override { ResetProgramState(); }
};

TEST_F(KitWriterRoutines, NegativeLengthLeavesNothingPending) {
  // Text is put there first, so the test shows that a negative count clears it and does not merely
  // add nothing.
  Program.PendingText = "$ ";
  CollectKitData(":  000000AABB", -272);
  EXPECT_EQ(Program.PendingText, "");
}

TEST_F(KitWriterRoutines, CollectTakesEachPairWithItsBlank) {
  CollectKitData(":0300000002000CEF", 3);
  // The blank after the last pair stays here; it goes only when the line is closed.
  EXPECT_EQ(Program.PendingText, "02 00 0C ");
}

// Every cut of one line, every count: each DataPair with its blank, whole,
// cut short or empty, as the pairs are defined by position.
// Forty distinct pairs cover the copies of sixteen and of four pairs at once.
TEST_F(KitWriterRoutines, CollectAgreesWithThePairsForEveryLineLength) {
  std::string full = ":28000000";
  // 82 characters make 41 pairs, while the counts below go up to 45, so even the full line is
  // asked for pairs past its end. The remainder by 75 keeps the characters between '0' and 'z'.
  for (int index = 0; index < 82; ++index) full.push_back(static_cast<char>('0' + index % 75));
  for (std::size_t size = 0; size <= full.size(); ++size) {
    // A view of the first size characters, not a copy. The characters after it are still in
    // memory, so reading past the end of the line would show up as wrong pairs.
    const std::string_view line(full.data(), size);
    for (std::int16_t count = 1; count <= 45; ++count) {
      std::string expected;
      for (int index = 1; index <= count; ++index) expected.append(DataPair(line, index)).push_back(' ');
      // PendingText is not cleared between the rounds, so this holds only because each call
      // replaces the old text.
      CollectKitData(line, count);
      EXPECT_EQ(Program.PendingText, expected) << "size " << size << ", count " << count;
    }
  }
}

TEST_F(KitWriterRoutines, ClosingNothingStopsWithIllegalFunctionCall) {
  // This is the state that a negative length leaves behind: there is no last blank to take off,
  // and the close stops with the error.
  Program.PendingText.clear();
  try {
    CloseKitLine("$");
    ADD_FAILURE() << "no stop";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, ErrorNumber::IllegalFunctionCall);
    EXPECT_GE(error.address, 0x3000);
    EXPECT_LE(error.address, 0x30FF);
  }
}

}  // namespace
