// The one item of a typed line, as ReadTypedLine hands it back.
#pragma once

#include <string>
#include <string_view>

// Leading blanks are skipped. An item that starts with a double quote runs to
// the next one (the quotes are not part of it) or to the end of the line;
// any other item runs to the first comma, its trailing blanks dropped.
// False when anything but blanks follows the item: the line must be typed again.
bool TakeTypedItem(std::string_view line, std::string& item);
