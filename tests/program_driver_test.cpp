/*
 * Runs the interactive conversion from first screen to last against a console that is fed by a key
 * script. A test writes HEX files into its scratch directory, queues the keys, calls
 * RunInteractive and then checks the status, the screen, the global Program and the files left
 * behind. Files and keys must be in place before the call, because a run that wants a key when
 * none is left throws KeyScriptExhausted; tests use that to stop at a waiting screen. Console and
 * Program outlive a run, so tests that run several times reset both before queuing new keys.
 */
#include "driver/screen/program_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/files/dos_names.h"
#include "console/system.h"
#include "driver_test_support.h"
#include "file_test_directory.h"
#include "golden.h"
#include "host_names.h"
#include "select/hex_listing.h"
#include "state/program_state.h"
#include "test_console.h"
#include "test_data.h"

namespace {

// One data byte, 41, at address 0020. Its KIT text is "$", a new line and "0020: 41$", so it
// cannot be mistaken for the worked example's.
constexpr std::string_view OtherHex = ":0100200041BE\r\n";

class ProgramDriverTest : public ScratchDirectoryTest {};

// Rows 1-25 one after the other, for texts whose place does not matter.
std::string WholeScreen() {
  std::string screen;
  for (const std::string& row : ScreenText()) screen += row;
  return screen;
}

// Pads to the 78 columns between the borders: the words take 22 and the name with its blanks 56.
// B.KIT, for example, is followed by 51 blanks. A name longer than 56 characters would make the
// unsigned difference wrap round, so it must not be passed.
std::string CompletionLine(const std::string& kitFileName) {
  return "OUTPUT IS IN THE FILE " + kitFileName + std::string(56 - kitFileName.size(), ' ');
}

// The marks of a run that went well, shared by the tests below. The listing file must be gone,
// whereas the runs that stop with an error leave it behind. No key may be left over, which would
// mean that the run asked fewer questions than the test expected.
void ExpectNormalEnd(int status, const std::string& kitFileName) {
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ScreenCells(23, 2, 79), CompletionLine(kitFileName));
  EXPECT_EQ(ReadScreenAttribute(23, 2), HighlightAttribute);
  EXPECT_FALSE(std::filesystem::exists(ListingFile));
  EXPECT_EQ(KeysLeft(), 0U);
}

TEST_F(ProgramDriverTest, FirstScreenWaitsInThePicker) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  // No key is queued, so the run stops at the first one it asks for and the picker is still on the
  // screen.
  EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
  EXPECT_TRUE(MatchesGolden("picker_one"));
}

TEST_F(ProgramDriverTest, PickedFileConvertedWithoutEcho) {
  WriteTestFile("A.HEX", OtherHex);
  WriteTestFile("B.HEX", WorkedExampleHex());
  // The bar starts on A.HEX, Down moves it to B.HEX, Enter picks it, and the n declines the echo.
  QueueKeys({DownKey, EnterKey, PcKey::Ordinary('n')});
  const int status = RunInteractive();
  ExpectNormalEnd(status, "B.KIT");
  EXPECT_EQ(ReadTestFile("B.KIT"), WorkedExampleKit());
  EXPECT_FALSE(std::filesystem::exists("A.KIT"));
  // Without the echo the 60 columns from 3 to 62 of the row stay blank.
  EXPECT_EQ(ScreenCells(13, 3, 62), std::string(60, ' '));
  EXPECT_TRUE(MatchesGolden("final_echo_off"));
}

// A user's own dfl.tmp beside the HEX files is never the listing file:
// neither overwritten nor deleted by the run.
TEST_F(ProgramDriverTest, UsersDflTmpSurvivesTheRun) {
  // ExpectNormalEnd wants the listing file gone while dfl.tmp must still be there, so the two
  // names have to be different files. That cannot be had where case makes no difference.
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  WriteTestFile("A.HEX", WorkedExampleHex());
  WriteTestFile("dfl.tmp", "the user's own notes");
  QueueKeys({EnterKey, PcKey::Ordinary('n')});
  const int status = RunInteractive();
  ExpectNormalEnd(status, "A.KIT");
  EXPECT_EQ(ReadTestFile("A.KIT"), WorkedExampleKit());
  EXPECT_EQ(ReadTestFile("dfl.tmp"), "the user's own notes");
}

TEST_F(ProgramDriverTest, PickedFileConvertedWithEcho) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  // The answer is a capital here and a small n above; both cases of the letter are understood.
  QueueKeys({EnterKey, PcKey::Ordinary('Y')});
  const int status = RunInteractive();
  ExpectNormalEnd(status, "A.KIT");
  EXPECT_EQ(ReadTestFile("A.KIT"), WorkedExampleKit());
  // The last line of the KIT text, with its closing $, ends up on row 21. Three blanks after it
  // make up the 24 cells that are read.
  EXPECT_EQ(ScreenCells(21, 3, 26), "000C: 75 90 55 80 FE$   ");
  EXPECT_TRUE(MatchesGolden("final_echo_on"));
}

TEST_F(ProgramDriverTest, TypedNameInASubDirectory) {
  std::filesystem::create_directory("SUB");
  WriteTestFile("SUB/PROG.HEX", WorkedExampleHex());
  // The top directory has no HEX file of its own, so the run asks for a name instead of showing
  // the picker. The typed name has no extension, and .HEX is added to it; the backslash leads into
  // the host's SUB directory.
  QueueTyping("SUB\\PROG\r");
  QueueKey(PcKey::Ordinary('N'));
  const int status = RunInteractive();
  ExpectNormalEnd(status, "SUB\\PROG.KIT");
  EXPECT_EQ(ReadTestFile("SUB/PROG.KIT"), WorkedExampleKit());
  EXPECT_EQ(Program.HexFileName, "SUB\\PROG.HEX");
}

// The extension is refused with one beep and the question is put again. The script is empty by
// then, so the run stops at the second question.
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
  // The listing file stays after an error, and no KIT file is begun for an input that could not be
  // opened.
  EXPECT_TRUE(std::filesystem::exists(ListingFile));
  EXPECT_FALSE(std::filesystem::exists("NOPE.KIT"));
}

TEST_F(ProgramDriverTest, BreakInThePickerEndsTheRun) {
  WriteTestFile("A.HEX", WorkedExampleHex());
  // The blank answers the closing request for a key, which a stopped run makes before it returns.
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
  // The KIT name is the HEX name less its last four characters plus .KIT. A.HEXX loses HEXX but
  // keeps its dot, which gives A. and then A..KIT.
  EXPECT_EQ(Program.KitFileName, "SUB\\A..KIT");
  const std::string screen = WholeScreen();
  EXPECT_NE(screen.find("Bad file name in module TRALUP"), std::string::npos);
  // Only A.HEXX may be in the directory; a second entry would be output begun under the bad name.
  int filesInSub = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("SUB")) ++filesInSub;
  EXPECT_EQ(filesInSub, 1);
}

// Calls OpenFiles directly, without any screen. TEST.HEX keeps its first 8 - 4 = 4 characters, and
// .HEX keeps none, so its KIT file is called just .KIT.
TEST_F(ProgramDriverTest, KitNameIsTheHexNameLessFourCharacters) {
  for (const char* hexName : {"TEST.HEX", "DATA.HEX", ".HEX"}) {
    // The loop reuses the global state, so each round starts it afresh here and closes its files
    // at the end.
    ResetProgramState();
    WriteTestFile(hexName, WorkedExampleHex());
    Program.HexFileName = hexName;
    OpenFiles();
    EXPECT_EQ(Program.KitFileName, std::string(hexName, std::string_view(hexName).size() - 4) + ".KIT");
    EXPECT_EQ(Program.PendingText, "$ ");
    CloseAllFiles();
  }
}

// The host-name hint on row 21, columns 3-68, with its colour.
void ExpectHint(const std::string& text) {
  std::string padded = text;
  // Columns 3 to 68 are 66 cells. An empty text becomes 66 blanks, which is how a test asks for a
  // hint that has been cleared.
  padded.resize(66, ' ');
  EXPECT_EQ(ScreenCells(21, 3, 68), padded);
  for (int column = 3; column <= 68; ++column) EXPECT_EQ(ReadScreenAttribute(21, column), NormalAttribute);
}

TEST_F(ProgramDriverTest, HostNameShownWhileTheBarIsOnAnAlias) {
  WriteTestFile("avr-blink328.hex", WorkedExampleHex());
  WriteTestFile("avr-blink328-eeprom.hex", OtherHex);
  WriteTestFile("PLAIN.HEX", WorkedExampleHex());
  // Each step is the whole key script of a new run, since a run ends where its keys do. The last
  // one goes down twice and up once, so the hint must come back after it was cleared on PLAIN.HEX.
  const std::vector<std::pair<std::vector<PcKey>, std::string>> steps = {
      {{}, "avr-blink328-eeprom.hex"},
      {{DownKey}, "avr-blink328.hex"},
      {{DownKey, DownKey}, ""},  // a plain entry shows nothing
      {{DownKey, DownKey, UpKey}, "avr-blink328.hex"},
  };
  for (const auto& [keys, hint] : steps) {
    ResetTestConsole();
    ResetProgramState();
    for (PcKey key : keys) QueueKey(key);
    EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
    ExpectHint(hint);
  }
}

TEST_F(ProgramDriverTest, AliasGivesTheKitFileOfItsHostName) {
  WriteTestFile("avr-blink328.hex", WorkedExampleHex());
  WriteTestFile("avr-blink328-eeprom.hex", OtherHex);
  QueueKeys({DownKey, EnterKey, PcKey::Ordinary('n')});
  const int status = RunInteractive();
  // The KIT file takes the long host name, not the alias: avr-blink328.KIT and not AVR-BL~2.KIT,
  // although HexFileName holds the alias.
  ExpectNormalEnd(status, "avr-blink328.KIT");
  EXPECT_EQ(Program.HexFileName, "AVR-BL~2.HEX");
  EXPECT_EQ(ReadTestFile("avr-blink328.KIT"), WorkedExampleKit());
  EXPECT_EQ(NamesIn(),
            (std::set<std::string>{"avr-blink328.hex", "avr-blink328-eeprom.hex", "avr-blink328.KIT"}));
  ExpectHint("");  // cleared when the choice was made
}

// Long host names are shown as far as column 68, and no byte of a name
// acts on the screen.
TEST_F(ProgramDriverTest, HintIsCutAndShowsNoControlCharacters) {
  if (HostHasWindowsNames) GTEST_SKIP() << "Windows names hold no control characters";
  const std::string longName = "a-name-much-longer-than-the-work-panel-is-wide-so-it-is-cut-at-column-68.hex";
  WriteTestFile(longName, WorkedExampleHex());
  // The name holds a new line, a form feed and an e acute, which is two bytes in UTF-8. The
  // control characters must appear as question marks and the two bytes as one character.
  WriteTestFile("b\nline\x0C\xC3\xA9.hex", WorkedExampleHex());
  EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
  ExpectHint(longName.substr(0, 66));
  // The hint may not run on: column 69 stays blank and column 70 still holds the panel divider.
  EXPECT_EQ(ScreenCells(21, 69, 70), std::string(" ") + static_cast<char>(186));
  ResetTestConsole();
  ResetProgramState();
  QueueKey(DownKey);
  EXPECT_THROW(RunInteractive(), KeyScriptExhausted);
  ExpectHint("b?line?\x82.hex");  // e acute is 82h in code page 437
}

TEST_F(ProgramDriverTest, CaseTwinsEachConvertTheirOwnFile) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  WriteTestFile("PROG.HEX", WorkedExampleHex());
  WriteTestFile("prog.hex", OtherHex);
  // Each entry holds the keys, the KIT name and its bytes. The third run repeats the first when
  // both KIT files already exist, and must find its own name again.
  const std::vector<std::tuple<std::vector<PcKey>, std::string, std::string_view>> runs = {
      {{EnterKey, PcKey::Ordinary('n')}, "PROG.KIT", WorkedExampleKit()},
      {{DownKey, EnterKey, PcKey::Ordinary('n')}, "prog.KIT", "$\r\n0020: 41$"},
      {{EnterKey, PcKey::Ordinary('n')}, "PROG.KIT", WorkedExampleKit()},  // again, after the twin's
  };
  for (const auto& [keys, kitName, kitBytes] : runs) {
    ResetTestConsole();
    ResetProgramState();
    for (PcKey key : keys) QueueKey(key);
    const int status = RunInteractive();
    ExpectNormalEnd(status, kitName);
    EXPECT_EQ(ReadTestFile(kitName), kitBytes) << kitName;
  }
  // Both HEX files are still there, and there is one KIT file for each.
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"PROG.HEX", "prog.hex", "PROG.KIT", "prog.KIT"}));
  EXPECT_EQ(ReadTestFile("prog.KIT"), "$\r\n0020: 41$");
}

// Whatever the twins' names, each entry picked, in any order and again,
// writes a KIT file of its own holding its own HEX file's bytes.
TEST_F(ProgramDriverTest, EveryTwinKeepsItsOwnKitFile) {
  if (HostHasWindowsNames) GTEST_SKIP() << NoCaseTwinsHere;
  const std::vector<std::vector<std::string>> families = {
      {"PROG.HEX", "prog.hex"},               // the base differs in case
      {"ROM.HEX", "ROM.hex"},                 // the extension alone differs
      {"rom.HEX", "rom.hex"},                 // neither all upper case
      {"ROM.HEX", "ROM.hex", "ROM.hex.hex"},  // one KIT name ends another's host name
      {"Rom.hex", "ROM.hex", "rom.HEX", "ROM.HEX"},
  };
  for (const std::vector<std::string>& family : families) {
    SCOPED_TRACE(::testing::PrintToString(family));
    // Files of the family before would show up in the picker and spoil the count at the end.
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
    std::map<std::string, std::string> kitBytesOf;  // by host name
    for (std::size_t i = 0; i < family.size(); ++i) {
      // The place in the family goes into both address and data. Number 2 gives the byte 42 at
      // 0022 and the KIT text "0022: 42", so each output shows which input it came from. One digit
      // is enough, as the largest family has four names.
      const std::string digit = std::to_string(i);
      WriteTestFile(family[i], ":01002" + digit + "004" + digit + "00\r\n");
      kitBytesOf[family[i]] = "$\r\n002" + digit + ": 4" + digit + "$";
    }
    std::map<std::string, std::string> kitNameOf;  // by host name
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < family.size(); ++i) {
        // The first pass goes down the picker and the second back up, so four entries are picked
        // as 0, 1, 2, 3, 3, 2, 1, 0.
        const std::size_t entry = pass == 0 ? i : family.size() - 1 - i;
        ResetTestConsole();
        ResetProgramState();
        for (std::size_t down = 0; down < entry; ++down) QueueKey(DownKey);
        QueueKeys({EnterKey, PcKey::Ordinary('n')});
        ASSERT_EQ(RunInteractive(), 0);
        // The test does not assume which twin stands where in the picker; the host name is worked
        // out from the name the run has chosen.
        const std::string host = std::filesystem::path(HostPathOf(Program.HexFileName)).filename().string();
        // The first pass records the KIT names, so the comparison below has its force in the
        // second pass.
        if (pass == 0) kitNameOf[host] = Program.KitFileName;
        EXPECT_EQ(Program.KitFileName, kitNameOf[host]) << "the same KIT name on every run";
      }
    ASSERT_EQ(kitNameOf.size(), family.size()) << "every HEX file reached";
    for (const auto& [host, kitName] : kitNameOf)
      EXPECT_EQ(ReadTestFile(kitName), kitBytesOf[host]) << host << " gave " << kitName;
    // Twins sharing one KIT file would leave fewer names: a family of four must end with eight
    // files.
    EXPECT_EQ(NamesIn().size(), 2 * family.size()) << "one KIT file each";
  }
}

}  // namespace
