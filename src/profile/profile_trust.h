// Opening a file of profiles only when it may be trusted to type at the
// user's kit: one source per host (profile_trust_posix.cpp,
// profile_trust_windows.cpp).
#pragma once

#include <string>

// The open file at `path`, read from its start; -1 when it cannot be read
// ("cannot read: reason" in `problem`) or is not to be read: not a regular
// file, or (on POSIX) owned by someone but the user and root or writable by
// others ("owned by USER: not read"). Never waits on the open of a FIFO.
int OpenTrustedProfile(const std::string& path, std::string& problem);
