// What a port problem is called: one line for the command line, an error
// number for the screen run.
#pragma once

#include <string>

#include "serial/line_settings.h"
#include "serial/serial_port.h"

// The text after "hex2kit: PORT: " for a port that could not be had or used
// with `line`. A line lost is "the line was lost (the host's words)"; a
// caller that counts what went out words it with the count (send_messages.h).
std::string PortProblemText(const PortOutcome& port, const LineSettings& line);

// The run-time stop's error for a port problem: 70 for permission, 57 for a
// line lost while in use, 68 for a port that cannot be had at all.
int PortErrorNumber(PortProblem problem);
