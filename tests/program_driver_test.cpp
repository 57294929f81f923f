#include "driver/program_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/system.h"
#include "driver_test_support.h"
#include "golden.h"
#include "select/hex_listing.h"
#include "state/program_state.h"
#include "test_console.h"
#include "test_data.h"

namespace {

constexpr std::string_view OtherHex = ":0100200041BE\r\n";

class ProgramDriverTest : public ScratchDirectoryTest {};

// Rows 1-25 one after the other, for texts whose place does not matter.
std::string WholeScreen() {
  std::string screen;
  for (const std::string& row : ScreenText()) screen += row;
  return screen;
}

std::string CompletionLine(const std::string& kitFileName) {
  return "OUTPUT IS IN THE FILE " + kitFileName + std::string(56 - kitFileName.size(), ' ');
}

void ExpectNormalEnd(int status, const std::string& kitFileName) {
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ScreenCells(23, 2, 79), CompletionLine(kitFileName));
  EXPECT_EQ(ReadScreenAttribute(23, 2), HighlightAttribute);
  EXPECT_FALSE(std::filesystem::exists(ListingFile));
  EXPECT_EQ(KeysLeft(), 0U);
}

TEST_F(ProgramDriverTest, FirstScreenWaitsInThePicker) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
  EXPECT_TRUE(MatchesGolden("picker_one"));
}

TEST_F(ProgramDriverTest, PickedFileConvertedWithoutEcho) {
  WriteTestFile("A.HEX", OtherHex);
  WriteTestFile("B.HEX", WorkedExampleHex());
  QueueKeys({DownKey, EnterKey, PcKey::Ordinary('n')});
  const int status = RunInteractive();
  ExpectNormalEnd(status, "B.KIT");
  EXPECT_EQ(ReadTestFile("B.KIT"), WorkedExampleKit());
  EXPECT_FALSE(std::filesystem::exists("A.KIT"));
  EXPECT_EQ(ScreenCells(13, 3, 62), std::string(60, ' '));
  EXPECT_TRUE(MatchesGolden("final_echo_off"));
}

TEST_F(ProgramDriverTest, PickedFileConvertedWithEcho) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  QueueKeys({EnterKey, PcKey::Ordinary('Y')});
  const int status = RunInteractive();
  ExpectNormalEnd(status, "A.KIT");
  EXPECT_EQ(ReadTestFile("A.KIT"), WorkedExampleKit());
  EXPECT_EQ(ScreenCells(21, 3, 26), "000C: 75 90 55 80 FE$   ");
  EXPECT_TRUE(MatchesGolden("final_echo_on"));
}

TEST_F(ProgramDriverTest, TypedNameInASubDirectory) {
  std::filesystem::create_directory("SUB");
  WriteTestFile("SUB/PROG.HEX", WorkedExampleHex());
  QueueTyping("SUB\\PROG\r");
  QueueKey(PcKey::Ordinary('N'));
  const int status = RunInteractive();
  ExpectNormalEnd(status, "SUB\\PROG.KIT");
  EXPECT_EQ(ReadTestFile("SUB/PROG.KIT"), WorkedExampleKit());
  EXPECT_EQ(Program.HexFileName, "SUB\\PROG.HEX");
}

TEST_F(ProgramDriverTest, TypedNameQuestionAfterARefusal) {
  QueueTyping("PROG.TXT\r");
  EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_TRUE(MatchesGolden("typed_refused"));
}

TEST_F(ProgramDriverTest, MissingTypedFileStopsTheRun) {
  QueueTyping("NOPE\r");
  QueueKey(PcKey::Ordinary(' '));  // for "Hit any key to return to system"
  const int status = RunInteractive();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(KeysLeft(), 0U);
  const std::string screen = WholeScreen();
  EXPECT_NE(screen.find("File not found in module TRALUP   at address "), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(ListingFile));
  EXPECT_FALSE(std::filesystem::exists("NOPE.KIT"));
}

TEST_F(ProgramDriverTest, BreakInThePickerEndsTheRun) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  QueueKeys({DownKey, PcKey::BreakKey(), PcKey::Ordinary(' ')});
  const int status = RunInteractive();
  EXPECT_EQ(status, 1);
  const std::string screen = WholeScreen();
  EXPECT_NE(screen.find("*Break*"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(ListingFile));
  EXPECT_FALSE(std::filesystem::exists("A.KIT"));
  EXPECT_FALSE(ConsoleDeviceIsOpen());
}

// A.HEXX passes the typed-name check; its KIT name A..KIT has two dots.
TEST_F(ProgramDriverTest, KitNameWithTwoDotsIsABadFileName) {
  std::filesystem::create_directory("SUB");
  WriteTestFile("SUB/A.HEXX", WorkedExampleHex());
  QueueTyping("SUB\\A.HEXX\r");
  QueueKey(PcKey::Ordinary(' '));
  const int status = RunInteractive();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Program.KitFileName, "SUB\\A..KIT");
  const std::string screen = WholeScreen();
  EXPECT_NE(screen.find("Bad file name in module TRALUP"), std::string::npos);
  int filesInSub = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("SUB")) ++filesInSub;
  EXPECT_EQ(filesInSub, 1);
}

TEST_F(ProgramDriverTest, KitNameIsTheHexNameLessFourCharacters) {
  for (const char* hexName : {"TEST.HEX", "DATA.HEX", ".HEX"}) {
    ResetProgramState();
    WriteTestFile(hexName, WorkedExampleHex());
    Program.HexFileName = hexName;
    OpenFiles();
    EXPECT_EQ(Program.KitFileName, std::string(hexName, std::string_view(hexName).size() - 4) + ".KIT");
    EXPECT_EQ(Program.PendingText, "$ ");
    CloseAllFiles();
  }
}

}  // namespace
