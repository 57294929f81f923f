// What a send that did not end well is called on the command line.
#pragma once

#include <string>

#include "send/kit_sender.h"
#include "serial/line_settings.h"

// The text after "hex2kit: PORT: ".
std::string SendFailureText(const SendResult& result, const LineSettings& line);
