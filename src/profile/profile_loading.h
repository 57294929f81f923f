// Finding and reading the file of kit profiles.
#pragma once

#include <string>
#include <vector>

#include "profile/profile_file.h"

// The first of ProfilePaths() that exists; empty when none does.
std::string FindProfilePath();
// Reads the file at `path`. Returns its problems as ReadProfileText does,
// or "PATH: cannot read: reason" when it cannot be read at all, or
// "PATH: owned by USER: not read" (or another refusal) when it is not to be
// trusted (profile_trust.h).
std::vector<std::string> LoadProfileFile(const std::string& path, ProfileFile& file);
// The places looked at, for a message: "hex2kit.toml, /etc/hex2kit/hex2kit.toml".
std::string ProfilePlacesText();
