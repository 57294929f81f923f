// A text typed at the kit as a careful person types it: one character at a
// time, each waiting a short while for the kit's echo of it, never in a
// burst, so that a monitor with no input buffer takes every character. A
// kit that does not echo costs that wait once; from then on each character
// waits the typist's delay instead (10 ms at least). What the kit sent
// before a character went out is never its echo: it is set aside for a
// session (port_reader.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "serial/serial_port.h"

// How long a character waits for its echo before the kit is taken for one
// that does not echo, and the least pause between characters then.
constexpr int TypedEchoMillis = 200;
constexpr int LeastTypingGapMillis = 10;

struct Typist {
  int charDelay = 0;                // ms after each character (after its echo, when it came)
  bool kitEchoes = true;            // until a character's echo did not come
  std::function<bool()> stopAsked;  // beside the stop signals; may be empty
};

struct TypedText {
  PortRead end = PortRead::Bytes;  // Bytes: every character typed
  std::size_t echoed = 0;          // the characters the kit echoed
};

TypedText TypeAtKit(std::string_view text, Typist& typist, PortOutcome& outcome);

// Waits, setting aside what comes, until the kit has sent nothing for
// `quiet` ms (its prompt is out) or `millis` have passed.
PortRead AwaitKitQuiet(Typist& typist, int quiet, int millis, PortOutcome& outcome);
