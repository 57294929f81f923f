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

// Takes what is kept that no wait asked for, after what was set aside
// (a terminal session that follows a send shows it first).
std::string TakeKeptPortInput();

// What the kit has sent by now, read without waiting and taken: it came
// before anything it could answer went out. It is set aside for a terminal
// session that follows (TakeKeptPortInput) and handed back as well.
PortRead SetAsideArrivedInput(std::string& arrived, PortOutcome& outcome);

// Waits up to `millis` for more from the kit and keeps it, taking nothing.
PortRead ReadOnPort(int millis, PortOutcome& outcome);

// A copy of what is kept and not taken yet, and the taking of its first
// `count` bytes.
std::string KeptPortInput();
void TakePortInput(std::size_t count);
