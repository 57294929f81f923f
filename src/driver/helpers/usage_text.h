// The usage that --help prints: its first line, the modes' own lines
// (from the mode table) and the parts on the options, each within 79
// columns, so that it reads on the smallest terminal the screen runs on.
#pragma once

#include <string>
#include <string_view>

std::string UsageText(std::string_view modeLines);
