// The send at the end of the screen run (hex2kit --send PORT): the KIT file
// just written goes to the kit, with its progress on row 13.
#pragma once

#include <string>

#include "serial/line_settings.h"

// Asks for the send before the screen run starts.
void AskScreenSend(const std::string& port, const LineSettings& line, const Pacing& pacing);
bool ScreenSendAsked();
void ForgetScreenSend();

// Sends the run's KIT file, complete and closed by now. A port failure is a
// run-time stop (the KIT file stays); Ctrl-C or SIGINT is the break; SIGTERM
// and SIGHUP end the program as they do anywhere in the screen run. The
// port is put back before any of them.
void SendKitFileOnScreen();
