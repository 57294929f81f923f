/*
 * Runs PickHexFile against a test console with keys queued beforehand, then checks the chosen name
 * in Program, the beeps and the cells on the screen. The fixture gives each test reset state and a
 * freshly drawn frame, whose text it keeps for comparison. A test fills the candidate table,
 * queues its keys and then calls the picker, which reads them until one chooses. Where none does,
 * the script runs out and the exception leaves the panel as it stood in mid-choice.
 */
#include "select/file_picker.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/screen/screen_model.h"
#include "driver/screen/screen_frame.h"
#include "driver_test_support.h"
#include "golden.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

// Gives the nine-cell form of a table entry: PROG gets five blanks, ABCDEFGH one. A longer name
// would be cut.
std::string Padded(std::string name) {
  name.resize(9, ' ');
  return name;
}

// Entries named F01, F02, ... as the listing would store them.
std::vector<std::string> NumberedNames(int count) {
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) names.push_back((n < 10 ? "F0" : "F") + std::to_string(n));
  return names;
}

class FilePickerTest : public ::testing::Test {
 protected:
  // The copy is taken after the frame is drawn and before the picker runs; taken later, it would
  // hide stray writes outside the panel.
  void SetUp() override {
    ResetTestConsole();
    ResetProgramState();
    DrawScreenFrame();
    frame_ = ScreenText();
  }

  // Appends to the table but sets the count from this call alone, so call it once per test; after
  // a second call the two would disagree.
  static void SetCandidates(const std::vector<std::string>& names) {
    for (const std::string& name : names) Program.CandidateTable.push_back(Padded(name));
    Program.CandidateCount = static_cast<int>(names.size());
  }

  static void PressDown(int times) {
    for (int i = 0; i < times; ++i) QueueKey(DownKey);
  }
  static void PressUp(int times) {
    for (int i = 0; i < times; ++i) QueueKey(UpKey);
  }

  // Every cell outside the ListPanel still shows the frame.
  void ExpectNothingOutsideThePanel() const {
    for (int row = 1; row <= ScreenRows; ++row) {
      std::string now = ScreenRowText(row);
      std::string before = frame_[static_cast<std::size_t>(row - 1)];
      // Offset 70 and length 9 are columns 71 to 79 of the panel's rows. Both copies are masked
      // there, so the rest of these rows, border included, is still compared.
      if (row >= 5 && row <= 21) {
        now.replace(70, 9, 9, '.');
        before.replace(70, 9, 9, '.');
      }
      EXPECT_EQ(now, before) << "row " << row;
    }
  }

  // The panel row whose attributes show the bar; 0 when none does.
  static int BarRow() {
    for (int row = 5; row <= 21; ++row)
      if (ReadScreenAttribute(row, 71) == HighlightAttribute) return row;
    return 0;
  }

 private:
  std::vector<std::string> frame_;
};

struct KeyCase {
  const char* what;
  std::vector<PcKey> keys;
  const char* hexFileName;
  int beeps;
};

// Candidates PROG and TEST. A key that is ignored is followed by Down and
// Enter, so TEST.HEX shows that it neither chose nor moved.
std::vector<KeyCase> KeyCases() {
  const PcKey down = DownKey;
  const PcKey enter = EnterKey;
  return {
      {"Enter", {enter}, "PROG.HEX", 0},
      {"Down Enter", {down, enter}, "TEST.HEX", 0},
      {"Down on the last beeps", {down, down, PcKey::Extended(ScanCode::Right)}, "TEST.HEX", 1},
      {"Up on the first beeps", {UpKey, enter}, "PROG.HEX", 1},
      {"Down Up", {down, UpKey, enter}, "PROG.HEX", 0},
      {"Left chooses", {down, PcKey::Extended(ScanCode::Left)}, "TEST.HEX", 0},
      {"Home chooses", {down, PcKey::Extended(ScanCode::Home)}, "TEST.HEX", 0},
      {"F1 chooses", {down, PcKey::Extended(ScanCode::F1)}, "TEST.HEX", 0},
      {"Del chooses", {PcKey::Extended(ScanCode::Delete)}, "PROG.HEX", 0},
      {"Esc ignored", {PcKey::Ordinary(27), down, enter}, "TEST.HEX", 0},
      {"Space ignored", {PcKey::Ordinary(' '), down, enter}, "TEST.HEX", 0},
      {"letter ignored", {PcKey::Ordinary('t'), down, enter}, "TEST.HEX", 0},
      {"digit ignored", {PcKey::Ordinary('2'), down, enter}, "TEST.HEX", 0},
      {"Backspace ignored", {PcKey::Ordinary(8), down, enter}, "TEST.HEX", 0},
      {"Tab ignored", {PcKey::Ordinary(9), down, enter}, "TEST.HEX", 0},
      {"line feed is not Enter", {PcKey::Ordinary(10), down, enter}, "TEST.HEX", 0},
  };
}

class FilePickerKeyTest : public FilePickerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FilePickerKeyTest, FollowsTheKeyRules) {
  const KeyCase& c = GetParam();
  SetCandidates({"PROG", "TEST"});
  for (PcKey key : c.keys) QueueKey(key);
  PickHexFile();
  EXPECT_EQ(Program.HexFileName, c.hexFileName);
  EXPECT_EQ(BeepCount(), c.beeps);
  // An empty queue proves that the last key was the one that chose: had an earlier one done so,
  // those after it would remain.
  EXPECT_EQ(KeysLeft(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Keys, FilePickerKeyTest, ::testing::ValuesIn(KeyCases()),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                           std::string name;
                           // GoogleTest names take only letters, digits and underscores, so the
                           // blanks go: "Down Up" becomes DownUp. No two cases may end up alike.
                           for (char c : std::string(param.param.what))
                             if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
                           return name;
                         });

TEST_F(FilePickerTest, OneCandidateRefusesBothArrows) {
  SetCandidates({"ONLY"});
  QueueKeys({UpKey, DownKey, EnterKey});
  PickHexFile();
  EXPECT_EQ(Program.HexFileName, "ONLY.HEX");
  EXPECT_EQ(BeepCount(), 2);
}

TEST_F(FilePickerTest, EightCharacterNameKeepsItsBlankOnScreen) {
  SetCandidates({"ABCDEFGH"});
  QueueKey(EnterKey);
  PickHexFile();
  EXPECT_EQ(Program.HexFileName, "ABCDEFGH.HEX");
  // Ten cells from column 71: the name, a blank in its ninth cell, and the border in column 80.
  EXPECT_EQ(ScreenRowText(5).substr(70, 10), "ABCDEFGH \xBA");
}

TEST_F(FilePickerTest, EmptyTableShowsNoBarAndGivesTheBareExtension) {
  QueueKeys({UpKey, DownKey, PcKey::Extended(ScanCode::End)});
  PickHexFile();
  EXPECT_EQ(Program.HexFileName, ".HEX");
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_EQ(BarRow(), 0);
  ExpectNothingOutsideThePanel();
}

TEST_F(FilePickerTest, BarMovesOverTheListAndLeavesNormalColour) {
  SetCandidates({"PROG", "TEST", "THIRD"});
  QueueKeys({DownKey, DownKey});
  EXPECT_THROW(PickHexFile(), KeyScriptExhausted);
  EXPECT_EQ(BarRow(), 7);
  // Each cell takes three characters here, two hex digits and a blank: column 71 starts at 70 * 3
  // = 210, and nine cells without the last blank are 26.
  EXPECT_EQ(ScreenRowAttributes(5).substr(210, 26), "07 07 07 07 07 07 07 07 07");
  EXPECT_EQ(ScreenRowAttributes(7).substr(210, 26), "70 70 70 70 70 70 70 70 70");
  EXPECT_EQ(Screen.attribute, NormalAttribute);
  // The line end after an entry leaves the cursor in column 1 below it.
  EXPECT_EQ(Screen.cursorRow, 8);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

TEST_F(FilePickerTest, SeventeenCandidatesFillThePanel) {
  SetCandidates(NumberedNames(17));
  // Sixteen presses take the bar from row 5 to row 21; the seventeenth has nowhere to go and
  // beeps.
  PressDown(17);
  EXPECT_THROW(PickHexFile(), KeyScriptExhausted);
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(BarRow(), 21);
  EXPECT_TRUE(MatchesGolden("picker_17"));
  ExpectNothingOutsideThePanel();
}

TEST_F(FilePickerTest, ThirtyCandidatesScrollOneRowAtATime) {
  SetCandidates(NumberedNames(30));
  // Sixteen presses bring the bar to row 21 on F17; the other four scroll the list under it.
  PressDown(20);  // the window now starts at F05, the bar on F21
  // Sixteen presses bring the bar to row 5 on F05; the last two scroll to F04 and F03.
  PressUp(18);    // back up past the top twice: F03 at the top, under the bar
  EXPECT_THROW(PickHexFile(), KeyScriptExhausted);
  EXPECT_EQ(BeepCount(), 0);
  EXPECT_EQ(BarRow(), 5);
  EXPECT_EQ(ScreenRowText(5).substr(70, 9), Padded("F03"));
  EXPECT_EQ(ScreenRowText(21).substr(70, 9), Padded("F19"));
  EXPECT_TRUE(MatchesGolden("picker_30"));
  ExpectNothingOutsideThePanel();
}

TEST_F(FilePickerTest, ThirtyCandidatesReachTheLastOne) {
  SetCandidates(NumberedNames(30));
  // Twenty-nine moves lead from F01 to F30. With F30 in row 21, the top row holds number 30 - 16 =
  // 14.
  PressDown(30);  // the last press beeps
  QueueKey(EnterKey);
  PickHexFile();
  EXPECT_EQ(Program.HexFileName, "F30.HEX");
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(BarRow(), 21);
  EXPECT_EQ(ScreenRowText(5).substr(70, 9), Padded("F14"));
  ExpectNothingOutsideThePanel();
}

}  // namespace
