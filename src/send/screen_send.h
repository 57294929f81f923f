// The send at the end of the screen run (hex2kit --send PORT): the KIT file
// just written goes to the kit, with its progress on a row of the screen.
#pragma once

#include <string>

#include "send/kit_replies.h"
#include "serial/line_settings.h"

// What the command line asked of the send; handed to the screen run.
struct ScreenSend {
  std::string port;
  LineSettings line;
  Pacing pacing;
  KitReplies replies;
  // Another text than the run's KIT file to put on the line (the HEX file
  // in another format), when not empty.
  std::string sentFile = {};
};

// Sends the run's KIT file (or `sentFile`), complete and closed by now, its progress on
// `progressRow`. A port failure is a run-time stop (the KIT file stays)
// that names the port, or the KIT file, in the command line's words;
// Ctrl-C or SIGINT is the break; SIGTERM and SIGHUP end the program as
// they do anywhere in the screen run. The port is put back before any of
// them.
void SendKitFileOnScreen(const ScreenSend& send, int progressRow);
