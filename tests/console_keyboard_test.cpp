// Keys as PollKey and WaitKey deliver them, the bell, the break key at a key
// wait, and standard output through the console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/device.h"
#include "console/screen/screen_model.h"
#include "console/stop/errors.h"
#include "scratch_directory.h"
#include "test_console.h"

namespace {
// Standard output caught in a file and read back byte for byte (the capture
// of GoogleTest reads it back as text, which on Windows drops each CR).
std::string StandardOutputOf(std::string_view text) {
  // A fresh directory for each call, gone out of scope on return, so the bytes are read into the
  // result before that.
  ScratchDirectory place;
  const std::string path = place / "stdout.bin";
  // Keeps a second descriptor for the real standard output, because the dup2 below replaces
  // descriptor 1.
  const int saved = dup(STDOUT_FILENO);
  const int capture = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(capture, STDOUT_FILENO);
  WriteStandardOutput(text);
  // Puts the real output back before the file is read, so later test messages do not land in the
  // capture.
  dup2(saved, STDOUT_FILENO);
  close(capture);
  close(saved);
  return ReadTestFile(path);
}

class ConsoleKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConsole(); }
  void TearDown() override { CloseConsoleDevice(); }
};

struct KeyCase {
  PcKey key;
  // An extended key is two bytes, a zero and the scan code, so Up is {0, 72}. The braces build the
  // string from a list of characters, which keeps the leading zero; 134 needs its cast because it
  // does not fit a signed char.
  std::string polled;
  std::uint8_t awaited;
};

const KeyCase KeyCases[] = {
    {PcKey::Ordinary('a'), "a", 'a'},
    {PcKey::Ordinary(13), "\r", 13},
    {PcKey::Ordinary(0xE1), "\xE1", 0xE1},
    {PcKey::Extended(ScanCode::Up), std::string{'\0', 72}, 0},
    {PcKey::Extended(ScanCode::Down), std::string{'\0', 80}, 0},
    {PcKey::Extended(ScanCode::F12), std::string{'\0', static_cast<char>(134)}, 0},
};
}  // namespace

TEST_F(ConsoleKeyboardTest, PollKeyGivesOneCharacterOrZeroAndTheScanCode) {
  for (const KeyCase& c : KeyCases) {
    QueueKey(c.key);
    EXPECT_EQ(PollKey(), c.polled);
  }
}

// The empty string is what sets "no key" apart from an extended key, whose string also starts with
// a zero byte.
TEST_F(ConsoleKeyboardTest, PollKeyWithoutAKeyGivesNothing) { EXPECT_EQ(PollKey(), ""); }

TEST_F(ConsoleKeyboardTest, WaitKeyGivesTheCharacterAndZeroForAnyExtendedKey) {
  for (const KeyCase& c : KeyCases) {
    QueueKey(c.key);
    // Up is directly followed by Down in the table, so a scan code held back for the next call
    // would show up as 72 where 0 is expected.
    EXPECT_EQ(WaitKey(), c.awaited);
  }
}

TEST_F(ConsoleKeyboardTest, KeyWaitsShowTheScreenFirst) {
  QueueKeys({PcKey::Ordinary('a'), PcKey::Ordinary('b')});
  PollKey();
  WaitKey();
  EXPECT_EQ(ExactShowCount(), 2);
}

TEST_F(ConsoleKeyboardTest, KeysDoNotEcho) {
  QueueKeys({PcKey::Ordinary('a'), PcKey::Ordinary('b')});
  PlaceCursor(3, 3);
  PollKey();
  WaitKey();
  // Columns 1-5 take in the cursor's column 3 and its neighbours on both sides.
  EXPECT_EQ(ScreenRowText(3).substr(0, 5), "     ");
  EXPECT_EQ(Screen.cursorColumn, 3);
}

TEST_F(ConsoleKeyboardTest, BreakAtAKeyWaitEndsTheProgram) {
  // The lambdas drop the results, which differ in type, so that both waits fit one function
  // pointer.
  const std::pair<const char*, void (*)()> waits[] = {
      {"PollKey", [] { PollKey(); }},
      {"WaitKey", [] { WaitKey(); }},
  };
  for (const auto& [what, wait] : waits) {
    // The first round leaves its *Break* on the screen, which would otherwise satisfy the check of
    // the second.
    ResetTestConsole();
    OpenConsoleDevice();
    PlaceCursor(4, 20);
    QueueKeys({PcKey::BreakKey(), PcKey::Ordinary(' ')});
    try {
      wait();
      // Reached when the wait returns instead of throwing; the failure does not end the round, so
      // the screen is still checked.
      ADD_FAILURE() << what << " returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1) << what;
    }
    // Offset 19 is column 20, where the cursor stood when the break came.
    EXPECT_EQ(ScreenRowText(4).substr(19, 7), "*Break*") << what;
  }
}

TEST_F(ConsoleKeyboardTest, BeepSoundsTheBellAndLeavesTheCursor) {
  PlaceCursor(7, 8);
  Beep();
  EXPECT_EQ(BeepCount(), 1);
  EXPECT_EQ(Screen.cursorRow, 7);
  EXPECT_EQ(Screen.cursorColumn, 8);
}

TEST_F(ConsoleKeyboardTest, StandardOutputGoesToTheScreenWhileTheConsoleIsOpen) {
  OpenConsoleDevice();
  PlaceCursor(10, 5);
  ::testing::internal::CaptureStdout();
  WriteStandardOutput("File not found\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ScreenRowText(10).substr(4, 14), "File not found");
  // CR and LF act as a teletype's: together they are one line end.
  EXPECT_EQ(Screen.cursorRow, 11);
  EXPECT_EQ(Screen.cursorColumn, 1);
}

TEST_F(ConsoleKeyboardTest, StandardOutputIsPlainBytesWhileTheConsoleIsClosed) {
  PlaceCursor(10, 5);
  // The length is given because the text holds a zero byte, where a plain literal would end: 14
  // letters, CR, LF, zero and bell make 18.
  const std::string bytes("File not found\r\n\0\a", 18);
  EXPECT_EQ(StandardOutputOf(bytes), bytes);
  EXPECT_EQ(ScreenRowText(10).substr(4, 14), std::string(14, ' '));
  // The bell byte at the end of the text has to pass through as a byte, without sounding the bell.
  EXPECT_EQ(BeepCount(), 0);
}
