// Host failures (errno values) as the program's error numbers.
#pragma once

#include <cstdint>
#include <string_view>

// The error number of a failed host call; ENOENT counts as a missing file.
int ErrorNumberOfHostError(int hostError);

// Stops the run for a host call on `path` that failed with `hostError`. A
// missing file whose directory is missing too is "Path not found".
[[noreturn]] void RaiseHostError(int hostError, std::string_view path, std::uint16_t address);
