// Host failures (errno values) as the program's error numbers, and what the
// host said of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/stop/errors.h"

// The error number of a failed host call; ENOENT counts as a missing file.
int ErrorNumberOfHostError(int hostError);

// Stops the run for a host call on `path` that failed with `hostError`. A
// missing file whose directory is missing too is "Path not found".
[[noreturn]] void RaiseHostError(int hostError, std::string_view path, std::uint16_t address);

// Why a failure came about, in a few words, as the command line adds it to
// the fixed message: `words` about the file at `path` ("is a directory",
// "permission denied"), or about none when `path` is empty ("cannot write
// in DIR").
struct ErrorCause {
  std::string path;
  std::string words;
};
// Stops the run with error `number` and the cause `words` about `path`.
[[noreturn]] void RaiseErrorWithCause(int number, std::uint16_t address, std::string_view path,
                                      std::string_view words);
// The cause given with `error`; empty words when it was raised with none.
ErrorCause CauseOfError(const RunTimeError& error);
