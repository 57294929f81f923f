// hex2kit --send PORT [FILE]: the KIT file sent to a kit over its serial line.
#pragma once

#include <string>

#include "driver/command_options.h"

// What followed --send: its PORT, or its FILE when the port is known
// already (--port, the kit's profile) and it has not the form of a port.
void TakeSendArgument(CommandOptions& options);
// What makes a --send command line unusable; empty when it is sound.
std::string SendUsageProblem(const CommandOptions& options);
// Converts FILE when it is a HEX file, sends its KIT file; without FILE,
// the screen run and then the send. Returns the exit status.
int RunSend(const CommandOptions& options);
