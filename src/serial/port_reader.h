// The kit read a byte or a text at a time, over ReadFromPort
// (serial_port.h). Bytes the kit sent that no wait asked for are kept for
// the next wait, never lost; what is kept belongs to one opening of the
// port, and a new opening starts with nothing kept.
//
// `millis` is as for ReadFromPort: 0 no wait, -1 no limit; every wait ends
// at once on a break or a stop signal.
#pragma once

#include <string>
#include <string_view>

#include "serial/serial_port.h"

// Waits for `text` in what the kit sends. Bytes: it came, and everything up
// to and with it is taken; `seen`, when given, is set to what was taken.
// Otherwise nothing is taken: what came stays kept for the next wait, and
// `seen` is set to a copy of it.
PortRead AwaitPortText(std::string_view text, int millis, PortOutcome& outcome, std::string* seen = nullptr);

// The next byte from the kit.
PortRead ReadPortByte(char& byte, int millis, PortOutcome& outcome);

// Drops what is kept and what the port holds that no read has taken.
void ForgetPortInput();

// Takes what is kept that no wait asked for (a terminal session that
// follows a send shows it first).
std::string TakeKeptPortInput();
