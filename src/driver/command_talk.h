// hex2kit --terminal [PORT]: a session on the kit's line, on its own or
// after a send (--send PORT FILE --terminal).
#pragma once

#include <string>

#include "driver/command_options.h"
#include "serial/line_settings.h"

// What makes the session's options unusable; empty when they are sound.
std::string TalkUsageProblem(const CommandOptions& options);
// The session on its own; returns the exit status.
int RunTalk(const CommandOptions& options);
// The session after a send on `port` with `line`, on the port still open.
int TalkAfterSend(const CommandOptions& options, const std::string& port, const LineSettings& line);
