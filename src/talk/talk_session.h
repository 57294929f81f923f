// A terminal on the kit's line: what is typed goes to the kit, what the kit
// sends is shown as it comes, until Ctrl-] leaves. A port that goes away (an
// adapter pulled out, a hang-up) is waited for and opened again under the
// same name with the same line.
#pragma once

#include <string>

#include "serial/line_settings.h"
#include "talk/typed_keys.h"

struct TalkRequest {
  std::string port;
  LineSettings line;
  EnterSends enter = EnterSends::CarriageReturn;
  std::string logPath;  // what the kit sent is appended here; empty: no log
  bool raw = false;     // the kit's bytes shown as they are, escape sequences too
  bool portOpen = false;  // the port is open already (a send came first)
};

// The exit status: 0 when Ctrl-] (or the end of a piped input) left, 1 when
// the port could not be had, the log not opened, or a signal ended it.
int RunTalkSession(const TalkRequest& request);
