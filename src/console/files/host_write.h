// Writing every byte of a text to a host file descriptor.
#pragma once

#include <cstddef>

// Goes on after an interrupted write. Returns 0, or the error number of the
// write that failed (ENOSPC for one that took nothing). Safe in a signal
// handler.
int WriteAllToDescriptor(int descriptor, const char* bytes, std::size_t count);
