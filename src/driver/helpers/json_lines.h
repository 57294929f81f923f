// --json: what the command line says, as JSON Lines on standard output (one
// object a line) in place of the words, so that a script reads fields
// rather than sentences that may change.
#pragma once

#include <nlohmann/json.hpp>

// Keys in the order they are put in, as a person reading a line expects.
using JsonObject = nlohmann::ordered_json;

// Whether this run of the command line speaks JSON Lines.
void UseJsonLines(bool on);
bool JsonLines();

// The object on a line of its own on standard output, all ASCII (anything
// else \u-escaped; bytes that are no UTF-8 as U+FFFD), so that no text from
// outside can drive a terminal. 0 when it was all written, else the host's
// error number.
int PrintJsonLine(const JsonObject& object);
