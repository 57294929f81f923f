// Text from outside (a name, the text of a HEX line) made safe to print:
// nothing in it can drive the terminal it is shown on.
#pragma once

#include <string>
#include <string_view>

// `text` with each control character shown visibly: ^[ for ESC (and so on
// for the others below 20h), ^? for DEL, \x9B for a C1 control (raw or
// in UTF-8); line feeds stay, every other byte too.
std::string VisibleText(std::string_view text);
