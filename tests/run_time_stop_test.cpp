/*
 * Checks how a program run ends: the texts for error numbers, the message a stop writes, the wait
 * for a key, the exit status and the fate of open files. RunTimeStop and BreakProgram leave by
 * throwing ProgramExit, which ExitStatusOf turns into a number; StandardOutputOf wraps that call
 * to collect the bytes written while the console device is closed. Tests that open the device read
 * the message from the screen model instead. The console is shared state, reset in SetUp and
 * closed in TearDown.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/device.h"
#include "file_test_directory.h"
#include "test_console.h"

namespace {
class RunTimeStopTest : public FileTestDirectory {
 protected:
  void SetUp() override {
    FileTestDirectory::SetUp();
    ResetTestConsole();
  }
  void TearDown() override {
    CloseConsoleDevice();
    FileTestDirectory::TearDown();
  }
};

// The exit status of a stop; -1 when it did not leave through ProgramExit.
template <typename Stop>
int ExitStatusOf(Stop stop) {
  try {
    stop();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

// What a stop writes to standard output while the screen is not shown.
template <typename Stop>
std::string StandardOutputOf(Stop stop, int& status) {
  // Redirects descriptor 1 itself, so output is caught whichever library layer wrote it, once
  // flushed; saved remembers the old target for the second dup2.
  const int saved = dup(STDOUT_FILENO);
  const int capture = open("stdout.bin", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(capture, STDOUT_FILENO);
  // ProgramExit is caught inside this call, so the lines that restore standard output are reached.
  status = ExitStatusOf(stop);
  dup2(saved, STDOUT_FILENO);
  close(capture);
  close(saved);
  return ReadTestFile("stdout.bin");
}

// Rows count from 1, and 0 means that no row starts with the text.
int RowHolding(std::string_view text) {
  const std::vector<std::string> rows = ScreenText();
  const auto found =
      std::ranges::find_if(rows, [&](const std::string& row) { return row.starts_with(text); });
  return found == rows.end() ? 0 : static_cast<int>(found - rows.begin()) + 1;
}

std::string Padded(std::string text) {
  text.resize(ScreenColumns, ' ');
  return text;
}

TEST(RunTimeErrorMessages, EveryNumberAndTheUnprintable) {
  const std::vector<std::pair<int, std::string>> messages = {
      {5, "Illegal function call"},   {7, "Out of memory"},
      {53, "File not found"},         {61, "Disk full"},
      {62, "Input past end of file"}, {64, "Bad file name"},
      {67, "Too many files"},         {70, "Permission denied"},
      {71, "Disk not ready"},         {75, "Path/File access error"},
      {76, "Path not found"},         {57, "Device I/O error"},
      {68, "Device unavailable"},     {0, "Unprintable error"},
      {52, "Unprintable error"},      {99, "Unprintable error"},
  };
  for (const auto& [number, message] : messages) EXPECT_EQ(ErrorMessage(number), message) << number;
}

TEST(RunTimeEnding, RaiseAndEnd) {
  try {
    RaiseError(ErrorNumber::DiskFull, 0x2021);
    // Reached if RaiseError returns, which must not happen.
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, ErrorNumber::DiskFull);
    EXPECT_EQ(error.address, 0x2021);
  }
  EXPECT_EQ(ExitStatusOf([] { EndProgram(0); }), 0);
  EXPECT_EQ(ExitStatusOf([] { EndProgram(1); }), 1);
}

TEST_F(RunTimeStopTest, ExactBytesOnStandardOutput) {
  QueueKey(PcKey::Ordinary('x'));
  int status = 0;
  const std::string bytes = StandardOutputOf(
      [] {
        RunTimeStop({ErrorNumber::FileNotFound, 0x2002});
      },
      status);
  EXPECT_EQ(bytes,
            "\r\nFile not found in module TRALUP   at address 1F4B:2002\r\n"
            "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(RunTimeStopTest, RedirectedConsoleDoesNotWaitForAKey) {
  SetConsoleRedirected(true);
  QueueKey(PcKey::Ordinary('x'));
  int status = 0;
  const std::string bytes = StandardOutputOf([] { RunTimeStop({99, 0x20AB}); }, status);
  EXPECT_EQ(bytes, "\r\nUnprintable error in module TRALUP   at address 1F4B:20AB\r\n");
  EXPECT_EQ(status, 1);
  // The queued key is left, and the bytes above lack the prompt: with a redirected console a stop
  // ends without the wait.
  EXPECT_EQ(KeysLeft(), 1u);
  EXPECT_EQ(ExactShowCount(), 0);
}

TEST_F(RunTimeStopTest, MessageLandsInTheScreenModelAndWaitsForOneKey) {
  OpenConsoleDevice();
  PlaceCursor(5, 1);
  QueueKeys({PcKey::BreakKey(), PcKey::Ordinary('y')});  // the break key counts as the key
  EXPECT_EQ(ExitStatusOf([] { RunTimeStop({ErrorNumber::DiskFull, 0x2021}); }), 1);
  // Each CR LF of the message is one line end, as on a teletype.
  const int messageRow = RowHolding("Disk full");
  // From row 5 the leading CR LF leads to row 6, and the two CR LF after the message lead to row
  // 8, hence messageRow + 2 for the prompt.
  EXPECT_EQ(messageRow, 6);
  EXPECT_EQ(ScreenRowText(messageRow), Padded("Disk full in module TRALUP   at address 1F4B:2021"));
  const int waitRow = RowHolding("Hit any key");
  EXPECT_EQ(waitRow, messageRow + 2);
  EXPECT_EQ(ScreenRowText(waitRow), Padded("Hit any key to return to system"));
  EXPECT_EQ(KeysLeft(), 1u);
  EXPECT_GE(ExactShowCount(), 1);
}

TEST_F(RunTimeStopTest, FilesAreGivenUp) {
  WriteTestFile("IN.HEX", ":00000001FF\r\n");
  OpenForReading(HexChannel, "IN.HEX");
  OpenForWriting(KitChannel, "IN.KIT");
  WriteToFile(KitChannel, "$\r\n0000: ");
  // No key is queued here, so the stop has to be one that does not wait.
  SetConsoleRedirected(true);
  int status = 0;
  StandardOutputOf([] { RunTimeStop({ErrorNumber::DiskFull, 0x2021}); }, status);
  // The half-written IN.KIT is removed and the input kept; stdout.bin comes from StandardOutputOf.
  EXPECT_EQ(NamesIn(), (std::set<std::string>{"IN.HEX", "stdout.bin"}));
  OpenForReading(HexChannel, "IN.HEX");  // the channel is free again
  OpenForWriting(KitChannel, "IN.KIT");
}

TEST_F(RunTimeStopTest, BreakWritesBreakAtTheCursor) {
  OpenConsoleDevice();
  PlaceCursor(13, 3);
  WriteText("typed so far", NoLineEnd);
  QueueKey(PcKey::Ordinary(13));
  EXPECT_EQ(ExitStatusOf([] { BreakProgram(); }), 1);
  // Two blanks, twelve typed characters and *Break* make 21: the word follows the cursor directly,
  // without a line end first.
  EXPECT_EQ(ScreenRowText(13).substr(0, 21), "  typed so far*Break*");
  EXPECT_GT(RowHolding("Hit any key to return to system"), 13);
  EXPECT_EQ(KeysLeft(), 0u);
}
}  // namespace
