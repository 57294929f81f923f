// The run-time stop and the break, as the screen shows them, and the way out after.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/device.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

namespace {
constexpr const char* LineEnd = "\r\n";
constexpr const char* ModuleName = "TRALUP";

// Keys still arriving when the stop is shown (a held key repeating) are let in
// and dropped, so that only a key pressed after the message ends the wait.
constexpr auto KeyWaitPause = std::chrono::milliseconds(100);

std::string StopAddressText(std::uint16_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", CodeSegment, address);
  return text;
}

// The line between the two line ends; the whole line goes out at once, as
// one text, so that the console places it as one.
std::string StopMessageLine(const RunTimeError& error) {
  std::string message = ErrorMessage(error.number);
  message += " in ";
  message += "module ";
  message += ModuleName;
  message += "  ";
  message += " at address ";
  message += StopAddressText(error.address);
  return message;
}

void AwaitKeyToReturn() {
  WriteStandardOutput(LineEnd);
  WriteStandardOutput("Hit any key to return to system");
  ShowScreen(ShowWhen::Now);
  std::this_thread::sleep_for(KeyWaitPause);
  DropTypedAheadKeys();
  // A break requested before the message (the Ctrl-C that stopped a send,
  // seen as a signal) is typed ahead too: left, it would end the wait.
  TakeBreakRequest();
  ReadDeviceKey(KeyWait::Wait);  // any key ends the wait, the break key too
  WriteStandardOutput(LineEnd);
}

// What the stop and the break share once their message is out.
[[noreturn]] void GiveUpRun(AbandonCause cause) {
  AbandonAllFiles(cause);
  if (!ConsoleIsRedirected()) AwaitKeyToReturn();
  EndProgram(1);
}
}  // namespace

void RunTimeStop(const RunTimeError& error) {
  WriteStandardOutput(LineEnd);
  WriteStandardOutput(StopMessageLine(error));
  WriteStandardOutput(LineEnd);
  GiveUpRun(AbandonCause::Failure);
}

void BreakProgram() {
  WriteStandardOutput("*Break*");
  GiveUpRun(AbandonCause::Break);
}
