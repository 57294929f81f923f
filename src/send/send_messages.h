// The words for how a send ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "send/kit_sender.h"
#include "serial/line_settings.h"

// The text after "hex2kit: PORT: ".
std::string SendFailureText(const SendResult& result, const LineSettings& line);

// "SENT N BYTES TO PORT".
std::string SentText(std::uint64_t bytes, std::string_view port);
