/*
 * Runs the conversion on the test console, from the echo question through the record loop to the
 * completion line, and checks the screen it leaves. Every test starts from a screen filled with
 * one letter per row, so expected rows are built from the same letters and any cell that moved or
 * was overwritten shows. A run needs its files opened and Program.EchoOn set before
 * ConvertRecords, and FinishConversion comes last. Program and Screen are shared globals, which is
 * why loops over several cases call SetUp again for each.
 */
#include "convert/conversion_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen/screen_model.h"
#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert_test_files.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

// Row r of the pattern is 80 times the letter 'a' + r - 1, so a cell shows
// which row it came from and whether the whole screen scrolled.
char PatternLetter(int row) { return static_cast<char>('a' + row - 1); }

void FillScreenWithPattern() {
  // Letters run from 'a' on row 1 to 'x' on row 24; row 25 gets no pattern.
  for (int row = 1; row <= 24; ++row) {
    PlaceCursor(row, 1);
    WriteText(std::string(80, PatternLetter(row)), NoLineEnd);
  }
  PlaceCursor(1, 1);
}

// A row of the echo window: columns 3-65 hold `text` and blanks, the rest
// keeps the pattern.
std::string WindowRow(int row, std::string_view text) {
  std::string line(80, PatternLetter(row));
  // Offset 2 is column 3, and 63 blanks reach column 65. The text is laid over them afterwards and
  // keeps the row at 80 characters as long as it has at most 78.
  line.replace(2, 63, std::string(63, ' '));
  line.replace(2, text.size(), text);
  return line;
}

std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Takes the last two of four digits, so 0xAB becomes "00AB" and then "AB"; values above 255 would
// lose their upper digits.
std::string Hex2(int value) { return Hex4(value).substr(2); }

// A record of `length` bytes, each of them `byte`; the checksum is not read.
std::string HexRecord(int address, int length, int byte) {
  // Byte count, address and record type 00 for data. HexRecord(0x100, 1, 2) gives ":0101000002FF"
  // and a line end.
  std::string line = ":" + Hex2(length) + Hex4(address) + "00";
  for (int index = 0; index < length; ++index) line += Hex2(byte);
  return line + "FF\r\n";
}

std::string RepeatedPair(int byte, int count) {
  std::string text;
  // The blank goes between pairs and not after the last, so the result is 3 * count - 1 characters
  // long. It serves both as echoed record text and as a run of cell attributes.
  for (int index = 0; index < count; ++index) text += (index > 0 ? " " : "") + Hex2(byte);
  return text;
}

class ConversionRun : public testing::Test {
 protected:
  void SetUp() override {
    ResetTestConsole();
    ResetProgramState();
    Program.LineEnd = "\r\n";
    Program.KitFileName = "PROG.KIT";
    SetFileNaming(FileNaming::Host);
    // Comes after the console reset, so that the pattern is what the test finds on the screen.
    FillScreenWithPattern();
  }
  void TearDown() override { AbandonAllFiles(); }

  // The files open as OpenFiles leaves them.
  void OpenFilesFor(std::string_view hexBytes) {
    WriteTestFile(directory / "PROG.HEX", hexBytes);
    OpenForReading(HexChannel, directory / "PROG.HEX");
    OpenForWriting(KitChannel, directory / "PROG.KIT");
    Program.PendingText = "$ ";
  }

  void Convert(std::string_view hexBytes, int echoOn) {
    // Tests that must look at the screen or catch an exit between the two conversion steps call
    // OpenFilesFor and the steps themselves instead.
    OpenFilesFor(hexBytes);
    Program.EchoOn = echoOn;
    ConvertRecords();
    FinishConversion();
  }

  // One directory for the whole test: calling SetUp again does not renew it, so each round writes
  // PROG.HEX over the last one.
  ScratchDirectory directory;
};

struct EchoAnswer {
  std::vector<PcKey> keys;
  int echoOn;
  // One beep for each refused key: five keys of which the last is accepted make 4.
  int beeps;
};

const EchoAnswer EchoAnswers[] = {
    {{PcKey::Ordinary('y')}, 1, 0},
    {{PcKey::Ordinary('Y')}, 1, 0},
    {{PcKey::Ordinary('n')}, 0, 0},
    {{PcKey::Ordinary('N')}, 0, 0},
    {{PcKey::Ordinary('x'), PcKey::Ordinary('y')}, 1, 1},
    {{PcKey::Ordinary(27), PcKey::Ordinary('n')}, 0, 1},
    {{PcKey::Ordinary(13), PcKey::Ordinary('Y')}, 1, 1},
    {{PcKey::Extended(ScanCode::Up), PcKey::Ordinary('N')}, 0, 1},
    {{PcKey::Ordinary('x'), PcKey::Ordinary(27), PcKey::Ordinary(13), PcKey::Extended(ScanCode::Right),
      PcKey::Ordinary('y')},
     1,
     4},
};

TEST_F(ConversionRun, AskEchoAnswers) {
  const std::string wait = "Please wait I am doing conversion...";
  for (const EchoAnswer& answer : EchoAnswers) {
    SetUp();
    for (PcKey key : answer.keys) QueueKey(key);
    AskEcho();
    EXPECT_EQ(Program.EchoOn, answer.echoOn) << "keys: " << answer.keys.size();
    EXPECT_EQ(BeepCount(), answer.beeps) << "keys: " << answer.keys.size();
    // An accepted answer must end the question at once, with the refused keys before it used up
    // too.
    EXPECT_EQ(KeysLeft(), 0U);
    const std::string row13 = ScreenRowText(13);
    // Compares columns 1-62; the rest is the row's own tail, so it matches itself. After yes the
    // question is blanked, after no the wait message takes its place.
    EXPECT_EQ(row13, WindowRow(13, answer.echoOn == 1 ? "" : wait).substr(0, 62) + row13.substr(62));
    if (answer.echoOn == 0) {
      // Attributes read as two digits and a blank per cell, so column 3 starts at offset 3 * 2 and
      // the 36 cells of the message take 107 characters.
      EXPECT_EQ(ScreenRowAttributes(13).substr(3 * 2, 3 * 36 - 1), RepeatedPair(0x70, 36));
    }
  }
}

TEST_F(ConversionRun, RefusedAnswerBlanksAndAsksAgain) {
  QueueKey(PcKey::Ordinary('x'));
  // The script holds one refused key, so the second asking runs out of keys and throws, which
  // freezes the screen with the question just put again.
  EXPECT_THROW(AskEcho(), KeyScriptExhausted);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(ScreenRowText(13).substr(2, 60),
            "Do you want to see output on Screen (Y/N)=" + std::string(18, ' '));
  EXPECT_EQ(ScreenRowAttributes(13).substr(3 * 2, 3 * 42 - 1), RepeatedPair(0x70, 42));
}

TEST_F(ConversionRun, EchoOfTwentyRecordsShowsTheNewestSeventeen) {
  std::string hex;
  // Record n sits at address (n - 1) * 16 and is filled with the byte n, so each echoed line names
  // its record twice; record 20 is at 0130.
  for (int record = 1; record <= 20; ++record) hex += HexRecord((record - 1) * 16, 16, record);
  Convert(hex + ":00000001FF\r\n", 1);
  for (int row = 5; row <= 20; ++row) {
    const int record = row - 1;  // row 20 shows record 19
    EXPECT_EQ(ScreenRowText(row), WindowRow(row, Hex4((record - 1) * 16) + ": " + RepeatedPair(record, 16)))
        << "row " << row;
  }
  // The closing mark follows the last record on the same row, without a line end.
  EXPECT_EQ(ScreenRowText(21), WindowRow(21, "0130: " + RepeatedPair(20, 16) + "$"));
}

TEST_F(ConversionRun, EchoOffShowsNoKitText) {
  const std::vector<std::string> before = ScreenText();
  OpenFilesFor(HexRecord(0, 16, 0xAB) + HexRecord(16, 16, 0xAB));
  Program.EchoOn = 0;
  ConvertRecords();
  // Checked before FinishConversion, which writes on rows 13 and 23 even with the echo off.
  EXPECT_EQ(ScreenText(), before);
  EXPECT_EQ(Screen.cursorRow, 21);
  EXPECT_EQ(Screen.cursorColumn, 3);
  FinishConversion();
  const std::vector<std::string> after = ScreenText();
  for (int row = 1; row <= 25; ++row) {
    if (row == 13 || row == 23) continue;
    EXPECT_EQ(after[static_cast<std::size_t>(row - 1)], before[static_cast<std::size_t>(row - 1)]) << row;
  }
  EXPECT_EQ(after[12].substr(2, 60), std::string(60, ' '));
  EXPECT_EQ(Screen.cursorRow, 13);
  // The 60 blanks start at column 3, so the cursor ends at 63.
  EXPECT_EQ(Screen.cursorColumn, 63);
}

TEST_F(ConversionRun, NoDataEchoesBothMarksOnTheEchoRow) {
  const std::string row20 = ScreenRowText(20);
  Convert(":00000001FF\r\n", 1);
  EXPECT_EQ(ScreenRowText(21).substr(0, 5), "uu$$u");
  EXPECT_EQ(ScreenRowText(20), row20) << "the window is not scrolled";
}

TEST_F(ConversionRun, OneRecordEchoesTheStartMarkAboveIt) {
  Convert(":01000000AA55\r\n", 1);
  // The mark was written on row 21 and moved up with the window. Columns 1-2 lie outside it and
  // keep row 20's 't', while the 'u' after the mark came along from row 21.
  EXPECT_EQ(ScreenRowText(20).substr(0, 4), "tt$u");
  EXPECT_EQ(ScreenRowText(21), WindowRow(21, "0000: AA$"));
}

TEST_F(ConversionRun, BreakFromOutsideStopsTheRecordLoop) {
  SetConsoleRedirected(true);
  OpenFilesFor(HexRecord(0, 16, 1) + HexRecord(16, 16, 2));
  // The request is already waiting when the loop starts, so records are still left when it has to
  // stop.
  RequestBreak();
  try {
    ConvertRecords();
    ADD_FAILURE() << "the loop did not stop";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  TakeBreakRequest();  // none left for the next test
  // A stopped run must leave no kit file, although OpenFilesFor had opened it for writing.
  EXPECT_FALSE(std::filesystem::exists(directory / "PROG.KIT"));
}

struct LongLine {
  int length;
  // The counts follow from the width, 3 * length - 1 characters for the bytes: 27 fill one row of
  // 80, 28 need 83 and a second row, 53 need 158, 54 need 161 and a third row, and 80 need 239,
  // still three.
  int screenScrolls;
};

// Where a long first line goes decides how often the whole screen scrolls.
const LongLine LongLines[] = {{19, 0}, {20, 0}, {23, 0}, {24, 0}, {27, 0},
                              {28, 1}, {53, 1}, {54, 2}, {80, 2}};

TEST_F(ConversionRun, LongLinesScrollTheWholeScreen) {
  for (const LongLine& line : LongLines) {
    SetUp();
    Convert(HexRecord(0, line.length, 1) + HexRecord(0x100, 1, 2), 1);
    // Row 1 shows the letter of the row scrolled into it, so 'c' means two scrolls.
    EXPECT_EQ(ScreenRowText(1)[0] - 'a', line.screenScrolls) << "length " << line.length;
    AbandonAllFiles();
  }
}

TEST_F(ConversionRun, TwentyBytesRunOverThePanelOnTheEchoRow) {
  Convert(HexRecord(0, 20, 1) + HexRecord(0x100, 1, 2), 1);
  // The address takes 6 cells and twenty bytes 59, two more than the 63 of the window. The last
  // "01" lands in columns 66-67 and stays on row 21 when the window scrolls, as the next check
  // shows.
  EXPECT_EQ(ScreenRowText(20).substr(2, 63), "0000: " + RepeatedPair(1, 20).substr(0, 57));
  EXPECT_EQ(ScreenRowText(21).substr(2, 67), "0100: 02$" + std::string(54, ' ') + "01uu");
}

TEST_F(ConversionRun, TwentyFourBytesStartBelowTheEchoRow) {
  Convert(HexRecord(0, 24, 1) + HexRecord(0x100, 1, 2), 1);
  EXPECT_EQ(ScreenRowText(20), WindowRow(20, "0000: "));
  // The bytes went to row 22 as a whole, leaving the address alone on its row: 71 characters, then
  // nine cells of the pattern.
  EXPECT_EQ(ScreenRowText(22), RepeatedPair(1, 24) + std::string(9, 'v'));
}

struct Completion {
  std::size_t nameLength;
  std::string row23;  // columns 2-80
};

// The length must be at least 4, for the extension; below that the unsigned subtraction wraps
// round.
std::string NameOfLength(std::size_t length) { return std::string(length - 4, 'N') + ".KIT"; }

TEST_F(ConversionRun, CompletionLineForNamesOfEachLength) {
  const std::string fixed = "OUTPUT IS IN THE FILE ";
  const Completion completions[] = {
      {8, fixed + NameOfLength(8) + std::string(48, ' ') + "w"},
      {56, fixed + NameOfLength(56) + "w"},
      {57, fixed + NameOfLength(57)},
  };
  for (const Completion& completion : completions) {
    SetUp();
    Program.KitFileName = NameOfLength(completion.nameLength);
    Convert("", 1);
    EXPECT_EQ(ScreenRowText(23).substr(1), completion.row23) << completion.nameLength;
    EXPECT_EQ(ScreenRowAttributes(23).substr(3, 3 * 78 - 1), RepeatedPair(0x70, 78)) << completion.nameLength;
    AbandonAllFiles();
  }
}

TEST_F(ConversionRun, CompletionLineLeavesTheCursorAtTheRowEnd) {
  Convert("", 1);
  EXPECT_EQ(Screen.cursorRow, 23);
  EXPECT_EQ(Screen.cursorColumn, 80);
}

TEST_F(ConversionRun, NameTooLongForTheRowStartsOnTheNext) {
  // 22 and 58 make 80, one more than the 79 columns from column 2 on, so the name moves to row 24
  // unsplit.
  Program.KitFileName = NameOfLength(58);
  Convert("", 1);
  EXPECT_EQ(ScreenRowText(23).substr(1, 78), "OUTPUT IS IN THE FILE " + std::string(56, ' '));
  EXPECT_EQ(ScreenRowText(24).substr(0, 58), NameOfLength(58));
}

}  // namespace
