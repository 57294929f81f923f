// The texts a send puts on the line besides the KIT text: the HEX file's
// own records normalised, and S-records of its data.
#include "formats/send_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// hex is the input, one record to a line, and srec the whole text expected for it, header and end
// record included.
struct FormatCase {
  const char* name;
  const char* hex;
  const char* srec;  // with the header "T"
};

// Worked header: in S004000054A7 the count 04, the address 0000 and the T, 54, add up to 58, whose
// bits inverted give A7. The highest address sets the record type for the whole text. A linear
// base of 0001 puts offset 1000 at 011000, which takes three address bytes, hence S2 and S8; a
// segment base of 1000 puts offset 0010 at 10010.
const FormatCase SRecordCases[] = {
    {"sixteen_bits_with_the_lowest_address_as_start", ":03200000010203D7\n:00000001FF\n",
     "S004000054A7\r\nS1062000010203D3\r\nS9032000DC\r\n"},
    {"a_start_record_names_the_start", ":0400000500001234B1\n:0100000011EE\n:00000001FF\n",
     "S004000054A7\r\nS104000011EA\r\nS9031234B6\r\n"},
    {"a_linear_base_past_FFFF_gives_S2_and_S8", ":020000040001F9\n:02100000AABB89\n:00000001FF\n",
     "S004000054A7\r\nS206011000AABB83\r\nS804011000EA\r\n"},
    {"a_segment_base_gives_sixteen_times_it", ":020000021000EC\n:01001000559A\n:00000001FF\n",
     "S004000054A7\r\nS2050100105594\r\nS804010010EA\r\n"},
    {"past_FFFFFF_gives_S3_and_S7", ":020000041000EA\n:0100040009F2\n:00000001FF\n",
     "S004000054A7\r\nS3061000000409DC\r\nS70510000004E6\r\n"},
    {"bytes_past_FFFF_of_a_segment_wrap_to_its_start", ":020000021000EC\n:02FFFF000102FD\n:00000001FF\n",
     "S004000054A7\r\nS20501FFFF01FA\r\nS20501000002F7\r\nS804010000FA\r\n"},
    {"without_a_segment_they_go_on_past_FFFF", ":02FFFF000102FD\n:00000001FF\n",
     "S004000054A7\r\nS20600FFFF0102F8\r\nS80400FFFFFD\r\n"},
    {"seventeen_bytes_give_two_records", ":11800000000102030405060708090A0B0C0D0E0F10E7\n:00000001FF\n",
     "S004000054A7\r\nS1138000000102030405060708090A0B0C0D0E0FF4\r\nS1048010105B\r\nS90380007C\r\n"},

};

}  // namespace

TEST(SendFormats, NormalisedHexLinesAreUpperCaseWithCrLf) {
  // Digits become upper case, and the carriage return already there is not doubled.
  EXPECT_EQ(NormalisedHexLine(":10010000214601360121470136007EFE09d2190140\r"),
            ":10010000214601360121470136007EFE09D2190140\r\n");
  // A line of blanks gives no text at all, so it is dropped from the output.
  EXPECT_EQ(NormalisedHexLine("  \r"), "");
  // Records after the end record are not sent.
  EXPECT_EQ(NormalisedHexText(":0100000011ee\n\n:00000001ff\n:0100100022cd\n"),
            ":0100000011EE\r\n:00000001FF\r\n");
}

TEST(SendFormats, SRecordsOfTheData) {
  for (const FormatCase& example : SRecordCases) {
    SCOPED_TRACE(example.name);
    EXPECT_EQ(SRecordText(HexLoadOf(example.hex), "T"), example.srec);
  }
}

TEST(SendFormats, ALineThatIsNoRecordIsNotRead) {
  // One load serves all three refusals, so a record stored by any of them would show at the end.
  HexLoad load;
  EXPECT_FALSE(ReadHexLoadLine(load, ":0100000011EF"));  // its checksum is wrong
  EXPECT_FALSE(ReadHexLoadLine(load, "0100000011EE"));
  EXPECT_FALSE(ReadHexLoadLine(load, ":0200000011EE"));  // two bytes counted, one there
  EXPECT_TRUE(load.records.empty());
  EXPECT_FALSE(LoadStartAddress(load));
}

TEST(SendFormats, TheFormatsByName) {
  // Starts as Kit so that each change is seen. The names are matched in lower case only.
  SendFormat format = SendFormat::Kit;
  EXPECT_TRUE(ReadSendFormat("srec", format));
  EXPECT_EQ(format, SendFormat::Srec);
  EXPECT_TRUE(ReadSendFormat("hex", format));
  EXPECT_EQ(format, SendFormat::Hex);
  EXPECT_FALSE(ReadSendFormat("HEX", format));
  EXPECT_FALSE(ReadSendFormat("s19", format));
}
