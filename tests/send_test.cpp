/*
 * Tests a send to a serial port without needing one. The first tests turn command line texts into
 * line settings and check the progress line and the error numbers; the next ones drive the screen
 * run against ports that cannot be used and read its messages from the console's cells. The last
 * group covers the settings for a kit that answers. Console and Program are shared by the tests,
 * so those that draw reset the console first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/stop/errors.h"
#include "file_test_directory.h"
#include "send/kit_replies.h"
#include "send/progress_line.h"
#include "send/screen_progress.h"
#include "send/screen_send.h"
#include "serial/line_settings.h"
#include "serial/port_messages.h"
#include "state/program_state.h"
#include "test_console.h"

namespace {

// The defaults are sound, so a case that spoils one text shows that this text alone is refused.
LineOptions Texts(std::string_view baud, std::string_view frame = "8N1", std::string_view flow = "none",
                  std::string_view charDelay = "0", std::string_view lineDelay = "0") {
  return {baud, frame, flow, charDelay, lineDelay};
}

TEST(LineChoice, SoundSettingsAreRead) {
  const LineChoice defaults = ReadLineChoice(Texts("9600"));
  EXPECT_EQ(defaults.problem, "");
  EXPECT_EQ(defaults.rateProblem, "");
  EXPECT_EQ(FrameText(defaults.line), "8N1");
  EXPECT_EQ(defaults.line.flow, FlowControl::None);

  // The frame is read in either case and written back in capitals, so 7e2 comes out as 7E2.
  const LineChoice chosen = ReadLineChoice(Texts("115200", "7e2", "xon", "3", "250"));
  EXPECT_EQ(chosen.problem, "");
  EXPECT_EQ(chosen.line.baud, 115200);
  EXPECT_EQ(FrameText(chosen.line), "7E2");
  EXPECT_EQ(chosen.line.flow, FlowControl::XonXoff);
  EXPECT_EQ(chosen.pacing.charDelay, 3);
  EXPECT_EQ(chosen.pacing.lineDelay, 250);
  EXPECT_EQ(ReadLineChoice(Texts("300", "8O1", "rts")).line.flow, FlowControl::RtsCts);
}

TEST(LineChoice, FlowControlInAnyCase) {
  const struct {
    const char* text;
    FlowControl flow;
  } cases[] = {{"XON", FlowControl::XonXoff},
               {"Xon", FlowControl::XonXoff},
               {"RTS", FlowControl::RtsCts},
               {"NONE", FlowControl::None}};
  for (const auto& flowCase : cases) {
    const LineChoice choice = ReadLineChoice(Texts("9600", "8N1", flowCase.text));
    EXPECT_EQ(choice.problem, "") << flowCase.text;
    EXPECT_EQ(choice.line.flow, flowCase.flow) << flowCase.text;
  }
}

TEST(LineChoice, EveryUnsoundTextIsAUsageProblem) {
  // Each entry spoils one text. 96OO has two letters O in place of zeros, and a blank after a
  // sound text is enough to refuse it. The line delay 60001 is over its limit.
  const std::vector<LineOptions> cases = {
      Texts(""),
      Texts("96OO"),
      Texts("-9600"),
      Texts("9600", "8N"),
      Texts("9600", "6N1"),
      Texts("9600", "8X1"),
      Texts("9600", "8N3"),
      Texts("9600", "8N1 "),
      Texts("9600", "8N1", "xoff"),
      Texts("9600", "8N1", "xon "),
      Texts("9600", "8N1", ""),
      Texts("9600", "8N1", "none", "-1"),
      Texts("9600", "8N1", "none", "0", "60001"),
      Texts("9600", "8N1", "none", "0.5"),
  };
  for (const LineOptions& texts : cases)
    EXPECT_NE(ReadLineChoice(texts).problem, "") << texts.baud << " " << texts.frame << " " << texts.flow;
}

// A rate that is a number but not on the list is kept apart from a malformed text: problem stays
// empty and rateProblem carries the message.
TEST(LineChoice, OnlyTheStandardRates) {
  for (int rate : {300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    EXPECT_EQ(ReadLineChoice(Texts(std::to_string(rate))).rateProblem, "") << rate;
  for (const char* rate : {"110", "14400", "230400", "12345"}) {
    const LineChoice choice = ReadLineChoice(Texts(rate));
    EXPECT_EQ(choice.problem, "") << rate;
    EXPECT_EQ(choice.rateProblem, "unsupported rate " + std::string(rate) + "; the rates are " +
                                      std::string(StandardRatesText()));
  }
}

TEST(ProgressLine, CountsBarRateAndTimeLeftWithinTheWidth) {
  // 4800 bytes in 5 seconds make 960 B/s, and the 4800 still to go take another 5 seconds. Half
  // the bytes fill 15 of the bar's 30 cells.
  SendProgress progress{"/dev/ttyUSB0", 4800, 9600, 50, 100, 5.0, {}};
  EXPECT_EQ(ProgressLineText(progress, 80),
            "4800/9600 bytes 50/100 lines [###############...............] 960 B/s 0:05 left");
  // The line must stay shorter than the width, not just fit it, even at 20 columns.
  for (int width : {20, 40, 60, 80, 200})
    EXPECT_LT(ProgressLineText(progress, width).size(), static_cast<std::size_t>(width)) << width;
  // With no bytes and no time there is no rate to work out, so dashes stand for rate and time. At
  // width 60 the bar shrinks to 14 cells, which makes a line of 59.
  progress = {"/dev/ttyUSB0", 0, 9600, 0, 100, 0.0, {}};
  EXPECT_EQ(ProgressLineText(progress, 60), "0/9600 bytes 0/100 lines [..............] -- B/s --:-- left");
  // 8388608 bytes in 2 seconds are 4194304 a second, shown as 4.2 MB/s with a million bytes to the
  // megabyte.
  progress = {"p", 8388608, 8388608, 150000, 150000, 2.0, {}};
  EXPECT_EQ(ProgressLineText(progress, 100),
            "8388608/8388608 bytes 150000/150000 lines [##############################] 4.2 MB/s 0:00 left");
}

TEST(PortProblems, ErrorNumbersOfTheScreenRun) {
  EXPECT_EQ(PortErrorNumber(PortProblem::PermissionDenied), ErrorNumber::PermissionDenied);
  EXPECT_EQ(PortErrorNumber(PortProblem::LineLost), ErrorNumber::DeviceIOError);
  // The other problems all share one error number, so the screen run can tell them apart only by
  // their cause text.
  for (PortProblem problem :
       {PortProblem::NoSuchPort, PortProblem::NotSerial, PortProblem::Busy, PortProblem::UnsupportedRate,
        PortProblem::UnsupportedFrame, PortProblem::Unavailable})
    EXPECT_EQ(PortErrorNumber(problem), ErrorNumber::DeviceUnavailable);
}

class ScreenSendTest : public FileTestDirectory {
 protected:
  void SetUp() override {
    // The base class sets up its directory first; console and program state are then cleared for
    // the run.
    FileTestDirectory::SetUp();
    ResetTestConsole();
    ResetProgramState();
  }
};

TEST_F(ScreenSendTest, APortThatIsNotThereIsDeviceUnavailable) {
  WriteTestFile("PROG.KIT", "$$");
  Program.KitFileName = "PROG.KIT";
  for (const char* port : {"/dev/hex2kit-no-such-port", "/dev/null"}) {
    try {
      // The 13 is the screen row for the messages. The call must end in an exception, so reaching
      // the next line is a failure in itself.
      SendKitFileOnScreen({port, {}, {}, {}}, 13);
      ADD_FAILURE() << port << " did not stop the run";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, ErrorNumber::DeviceUnavailable) << port;
      EXPECT_EQ(error.address, 0x4001) << port;
      // subject carries the port as it was given, so the message can name it.
      EXPECT_EQ(error.subject, port);
      // The command line's words; what /dev/null is depends on the host.
      if (std::string_view(port) == "/dev/null")
        EXPECT_NE(error.cause, "");
      else
        EXPECT_EQ(error.cause, "no such port");
    }
  }
  EXPECT_EQ(ReadTestFileIfAny("PROG.KIT"), "$$") << "the KIT file is kept";
}

TEST(ScreenProgress, RowThirteenHighlightedOverSixtyColumns) {
  ResetTestConsole();
  PlaceCursor(13, 3);
  // Seventy letters fill columns 3 to 72. A message owns only the 60 columns up to 62, so it must
  // blank the rest of those and leave the last ten letters alone.
  WriteText(std::string(70, 'x'), NoLineEnd);
  ShowScreenProgress({"/dev/ttyS0", 120, 500, 2, 9, 1.0, {}});
  EXPECT_EQ(ScreenCells(13, 3, 72),
            "SENDING TO /dev/ttyS0  120 OF 500 BYTES" + std::string(21, ' ') + "xxxxxxxxxx");
  EXPECT_EQ(ReadScreenAttribute(13, 3), HighlightAttribute);
  // The text is 39 characters long, from column 3 to 41. The highlight ends with it, and the
  // blanks after it are normal.
  EXPECT_EQ(ReadScreenAttribute(13, 41), HighlightAttribute);
  EXPECT_EQ(ReadScreenAttribute(13, 42), NormalAttribute);
  ShowScreenSent({"/dev/ttyS0", 500, 500, 9, 9, 2.0, {}});
  EXPECT_EQ(ScreenCells(13, 3, 62), "SENT 500 BYTES TO /dev/ttyS0" + std::string(32, ' '));
  // The kit's own answer follows the port after two blanks, when there is one.
  ShowScreenSent({"/dev/ttyS0", 500, 500, 9, 9, 2.0, "KIT: OK 181 BYTES"});
  EXPECT_EQ(ScreenCells(13, 3, 62), "SENT 500 BYTES TO /dev/ttyS0  KIT: OK 181 BYTES" + std::string(13, ' '));
  ShowScreenRefusal("line 2, column 8: sent '4', the kit echoed '5'");
  EXPECT_EQ(ScreenCells(13, 3, 62), "line 2, column 8: sent '4', the kit echoed '5'" + std::string(14, ' '));
}

}  // namespace

namespace {

TEST(KitReplies, SoundTextsAreRead) {
  std::string problem;
  // The texts go in the order pace, prompt, three more, failure text and timeout, with the window
  // left out; it then counts as 1.
  const KitReplies replies = ReadKitReplies({"prompt", ">", "L\r", "READY", "OK", "ERR", "350"}, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(replies.pace, PaceBy::Prompt);
  EXPECT_EQ(replies.replyTimeout, 350);
  EXPECT_EQ(replies.echoWindow, 1);
  EXPECT_EQ(ReadKitReplies({"echo", "", "", "", "", "", "2000", "32"}, problem).echoWindow, 32);
  EXPECT_TRUE(AwaitsVerdict(replies));
  // With no texts at all there is no verdict to wait for, and that is not a problem either.
  EXPECT_FALSE(AwaitsVerdict(ReadKitReplies({}, problem)));
  EXPECT_EQ(problem, "");
}

TEST(KitReplies, EveryUnsoundTextIsAUsageProblemOfItsFlag) {
  // Leaves the five texts in the middle empty. That is what makes pace by prompt a problem here,
  // as it needs a prompt to look for.
  const auto texts = [](std::string_view pace, std::string_view timeout = "2000",
                        std::string_view window = "1") {
    return ReplyTexts{pace, "", "", "", "", "", timeout, window};
  };
  const std::vector<std::pair<ReplyTexts, std::string>> cases = {
      {texts("echoes"), "--pace needs echo, prompt or none, not echoes"},
      {texts("Echo"), "--pace needs echo, prompt or none, not Echo"},
      {texts("prompt"), "--pace prompt needs the kit's prompt, --prompt TEXT"},
      {texts("echo", "0"), "--reply-timeout needs milliseconds from 1 to 600000, not 0"},
      {texts("echo", "600001"), "--reply-timeout needs milliseconds from 1 to 600000, not 600001"},
      {texts("none", "2s"), "--reply-timeout needs milliseconds from 1 to 600000, not 2s"},
      {texts("echo", "2000", "0"), "--echo-window needs a number of bytes from 1 to 4096, not 0"},
      {texts("echo", "2000", "4097"), "--echo-window needs a number of bytes from 1 to 4096, not 4097"},
  };
  for (const auto& [given, message] : cases) {
    // A new string for each case, so a message cannot be left over from the case before.
    std::string problem;
    ReadKitReplies(given, problem);
    EXPECT_EQ(problem, message);
  }
}

TEST(KitReplies, BytesAreQuotedAsTheyAreWritten) {
  EXPECT_EQ(QuotedByte('A'), "'A'");
  EXPECT_EQ(QuotedByte('\r'), "'\\r'");
  EXPECT_EQ(QuotedByte('\n'), "'\\n'");
  // Bytes that do not print come out as two hex digits. B1 is negative where char is signed and
  // must still give B1 without leading F digits.
  EXPECT_EQ(QuotedByte('\x13'), "'\\x13'");
  EXPECT_EQ(QuotedByte('\xB1'), "'\\xB1'");
}

// With the echo on the view is placed below the echo; row 13 keeps its text.
TEST(ScreenProgress, OnTheRowItIsPlacedOn) {
  ResetTestConsole();
  PlaceCursor(13, 3);
  WriteText("2000: 31 00 28", NoLineEnd);
  // The view carries both calls, show and end, and writes them to the row asked for here.
  const SendView view = ScreenProgressView(21);
  view.show({"/dev/ttyS0", 120, 500, 2, 9, 1.0, {}});
  EXPECT_EQ(ScreenCells(21, 3, 41), "SENDING TO /dev/ttyS0  120 OF 500 BYTES");
  view.end({"/dev/ttyS0", 500, 500, 9, 9, 2.0, {}}, true);
  EXPECT_EQ(ScreenCells(21, 3, 30), "SENT 500 BYTES TO /dev/ttyS0");
  EXPECT_EQ(ScreenCells(13, 3, 16), "2000: 31 00 28");
  // The view returned is not used. ShowScreenProgress takes no row, so the row is shared state,
  // and this call puts it back to 13 for whatever draws next.
  ScreenProgressView(13);
}

}  // namespace
