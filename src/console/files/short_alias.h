// DOS short names (8.3) for host names, with "~N" aliases for the long ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DirectoryEntry {
  std::string hostName;
  std::string shortName;  // "NAME.EXT" or "NAME", upper case, as DOS lists it
};

// True when `name` is a DOS name as it is: 1-8 characters, optionally a dot
// and 1-3 more, each a character DOS allows in a name.
bool FitsShortName(std::string_view name);

// The short names of the host names of one directory, given in name order. A
// name that fits 8.3 once upper-cased is listed upper-cased, unless an
// earlier name differs from it only in case (PROG.HEX before prog.hex); any
// other gets an alias of up to six characters, "~", a number and its
// extension, numbered in name order and never equal to another name of the
// directory. So every entry has a short name of its own.
std::vector<DirectoryEntry> ShortNamesOf(const std::vector<std::string>& sortedHostNames);
