// The one write of the command line's printing, to standard output or error.
#pragma once

#include <cstdio>
#include <string_view>

// Every byte of `text`, flushed: 0, or the host's error number when it
// could not all be written (the stream's error flag is cleared again).
int WriteAll(std::FILE* stream, std::string_view text);
