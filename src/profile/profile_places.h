// Where a file of kit profiles is looked for: the host's side, one source
// per host (profile_places_posix.cpp, profile_places_windows.cpp).
#pragma once

#include <string>
#include <vector>

// The paths a hex2kit.toml may have, in the order they are looked at: the
// current directory, the user's configuration folder, then the system's.
std::vector<std::string> ProfilePaths();
