// What a port problem is called: one line for the command line, an error
// number for the screen run.
#pragma once

#include <cstdint>
#include <string>

#include "send/kit_sender.h"
#include "send/line_settings.h"
#include "send/serial_port.h"

// The text after "hex2kit: PORT: " for a send that did not end well.
std::string SendFailureText(const SendResult& result, const LineSettings& line);

// The run-time stop's error for a port problem: 70 for permission, 57 for a
// line lost while sending, 68 for a port that cannot be had at all.
int PortErrorNumber(PortProblem problem);
