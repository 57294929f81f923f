/*
 * Cuts hex record lines into fields by character position, turns character pairs into numbers, and
 * checks the results. LengthField, AddressField and DataPair give text; DecodeHexPair makes a
 * count of the length text. The fields do not depend on the colon, the record type or the
 * checksum, so damaged lines have definite results too. Where a line is too short the pieces come
 * out shorter or empty, while DecodeHexPair throws a RunTimeError on fewer than two characters.
 */
#include "convert/hex_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/stop/errors.h"

namespace {

struct PairValue {
  std::string text;
  // First character times 16 plus the second. Codes up to '9' lose 48, higher ones 55, and a to f
  // count as A to F. So ':' is 58 - 55 = 3 and ":0" gives 48; a blank is 32 - 48 = -16 and two
  // give -272. Bytes count as unsigned: FFh is 255 - 55 = 200, and the pair 3400.
  int value;
};

// Hexadecimal digits of either case get their proper value; every other
// character is valued by its code, never refused.
const PairValue PairValues[] = {
    {"10", 16},
    {"FF", 255},
    {"00", 0},
    {"1a", 26},
    {"0a", 10},
    {"fF", 255},
    {"g0", 48 * 16},
    {"G0", 256},
    {"  ", -272},
    {"09", 9},
    {"A0", 160},
    {":0", 48},
    {"@@", 9 * 16 + 9},
    {"Z0", 35 * 16},
    {"ff", 255},
    {"\xff\xff", 3400},
    {"\x01\x01", -47 * 16 - 47},
    {std::string("\0\0", 2), -816},
    {"1234", 18},
    {"10\r", 16},
};

TEST(HexRecordDecodeHexPair, ValuesOfCharacterPairs) {
  for (const PairValue& pair : PairValues)
    EXPECT_EQ(DecodeHexPair(pair.text), pair.value) << "pair \"" << pair.text << "\"";
}

TEST(HexRecordDecodeHexPair, FewerThanTwoCharactersStopWithIllegalFunctionCall) {
  for (const char* text : {"", "1", ":"}) {
    try {
      DecodeHexPair(text);
      // Without this a call that returns normally would pass unnoticed, as the checks stand in the
      // handler.
      ADD_FAILURE() << "no stop for \"" << text << "\"";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, ErrorNumber::IllegalFunctionCall) << text;
      EXPECT_GE(error.address, 0x3000);
      EXPECT_LE(error.address, 0x30FF);
    }
  }
}

// Positions count from 1. A piece that runs over the end is cut to what is there, so 5, 4 on six
// characters gives "EF".
TEST(HexRecordPieceOf, ShorterOrEmptyPastTheEnd) {
  EXPECT_EQ(PieceOf("ABCDEF", 1, 2), "AB");
  EXPECT_EQ(PieceOf("ABCDEF", 5, 4), "EF");
  EXPECT_EQ(PieceOf("ABCDEF", 6, 2), "F");
  EXPECT_EQ(PieceOf("ABCDEF", 7, 2), "");
  EXPECT_EQ(PieceOf("", 1, 2), "");
}

// Pairs count from 1 too. A count larger than the line holds adds empty strings, not fewer
// entries.
std::vector<std::string> DataPairs(std::string_view line, int count) {
  std::vector<std::string> pairs;
  for (int index = 1; index <= count; ++index) pairs.emplace_back(DataPair(line, index));
  return pairs;
}

TEST(HexRecordFields, DataRecordByPosition) {
  // Colon, count, address and type take nine characters, so pair n starts at character 8 + 2n:
  // pair 1 at 10, and pair 17, the checksum, at 42.
  const std::string_view line = ":10010000214601360121470136007EFE09D2190140";
  EXPECT_EQ(LengthField(line), "10");
  EXPECT_EQ(AddressField(line), "0100");
  EXPECT_EQ(DecodeHexPair(LengthField(line)), 16);
  const std::vector<std::string> expected = {"21", "46", "01", "36", "01", "21", "47", "01",
                                             "36", "00", "7E", "FE", "09", "D2", "19", "01"};
  EXPECT_EQ(DataPairs(line, 16), expected);
  EXPECT_EQ(DataPair(line, 17), "40") << "the checksum follows the data";
}

TEST(HexRecordFields, EndRecordsHaveLengthZero) {
  // The second line has type 00 and an address, so the zero length alone marks the end here.
  for (const char* line : {":00000001FF", ":0012340099", ":00"})
    EXPECT_EQ(DecodeHexPair(LengthField(line)), 0);
}

TEST(HexRecordFields, ExtendedAddressRecordIsAnOrdinaryRecord) {
  const std::string_view line = ":020000040800F2";
  EXPECT_EQ(DecodeHexPair(LengthField(line)), 2);
  EXPECT_EQ(AddressField(line), "0000");
  EXPECT_EQ(DataPairs(line, 2), (std::vector<std::string>{"08", "00"}));
}

TEST(HexRecordFields, ThreeCharacterLineHasOnlyItsCount) {
  EXPECT_EQ(DecodeHexPair(LengthField(":10")), 16);
  EXPECT_EQ(AddressField(":10"), "");
  EXPECT_EQ(DataPairs(":10", 16), std::vector<std::string>(16));
}

TEST(HexRecordFields, LowerCaseCountIsTheCountOfTheData) {
  // 26 data bytes written with a lower-case count: 1a is 26, as 1A is.
  std::string line = ":1a000000";
  for (int index = 0; index < 26; ++index) line += "AB";
  line += "CC";
  // 9 characters of head, 26 pairs of data and the checksum: 9 + 52 + 2.
  ASSERT_EQ(line.size(), 63U);
  EXPECT_EQ(DecodeHexPair(LengthField(line)), 26);
  EXPECT_EQ(DataPair(line, 26), "AB");
  EXPECT_EQ(DataPair(line, 27), "CC") << "the checksum, past the data";
}

TEST(HexRecordFields, OddLineEndsInAOneCharacterPiece) { EXPECT_EQ(DataPair(":0100000012C", 2), "C"); }

TEST(HexRecordFields, LowerCaseDataIsTakenUnchanged) {
  EXPECT_EQ(DataPair(":0200ff00abcd83", 1), "ab");
  EXPECT_EQ(AddressField(":0200ff00abcd83"), "00ff");
}

TEST(HexRecordFields, LeadingBlankShiftsEveryField) {
  const std::string_view line = " :10010000214601360121470136007EFE09D2190140";
  EXPECT_EQ(LengthField(line), ":1");
  // The length is read from characters 2 and 3, now ":1": 3 * 16 + 1 = 49.
  EXPECT_EQ(DecodeHexPair(LengthField(line)), 49);
  EXPECT_EQ(AddressField(line), "0010");
}

}  // namespace
