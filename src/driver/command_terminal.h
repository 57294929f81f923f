// hex2kit --terminal [PORT]: a session on the kit's line, on its own or
// after a send (--send PORT FILE --terminal).
#pragma once

#include <string>

#include "driver/settings.h"
#include "serial/line_settings.h"

// What makes the session's options unusable; empty when they are sound.
std::string TerminalUsageProblem(const Settings& settings);
// The session on its own; returns the exit status.
int RunTerminal(const Settings& settings);
// The session after a send, on the port still open.
int TalkAfterSend(const Settings& settings);
