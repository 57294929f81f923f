// The escapes of a text for the kit or from it: \r, \n, \t, \xHH and \\.
#pragma once

#include <string>
#include <string_view>

// The bytes `written` stands for; a problem (what is wrong, for a message)
// when a backslash starts no escape.
std::string DecodeEscapes(std::string_view written, std::string& bytes);
// The bytes written back with the same escapes, for showing them.
std::string EscapedText(std::string_view bytes);
