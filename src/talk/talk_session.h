// A terminal on the kit's line: what is typed goes to the kit, what the kit
// sends is shown as it comes, until Ctrl-] leaves. A port that goes away (an
// adapter pulled out, a hang-up) is waited for and opened again under the
// same name with the same line.
#pragma once

#include <cstdint>
#include <string>

#include "serial/line_settings.h"
#include "serial/serial_port.h"
#include "talk/typed_keys.h"

struct TalkRequest {
  std::string port;
  LineSettings line;
  EnterSends enter = EnterSends::CarriageReturn;
  std::string logPath;      // what the kit sent is appended here; empty: no log
  bool timestamps = false;  // each line of the log begins with the time it came at
  bool raw = false;         // the kit's bytes shown as they are, escape sequences too
  bool portOpen = false;    // the port is open already (a send came first)
};

enum class TalkEnd : std::uint8_t { Left, Stopped, PortFailed, LogFailed };

struct TalkResult {
  TalkEnd end = TalkEnd::Left;  // Left: Ctrl-], or the end of an input that is not a terminal
  PortOutcome port;             // why the port could not be had at the start
  std::string logProblem;       // why the log could not be opened
};

// Puts the terminal and the port back on every way out.
TalkResult RunTalkSession(const TalkRequest& request);
