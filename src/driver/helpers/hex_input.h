// The HEX file a command-line mode reads: "-" is standard input.
#pragma once

#include <string_view>

void OpenHexInput(std::string_view file);
