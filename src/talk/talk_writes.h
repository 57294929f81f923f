// The session's writes to the console and to its log, either of which may
// be a pipe or a FIFO that takes nothing more: a write waits for room
// without blocking, looking at the keys and the stop signals meanwhile, so
// that Ctrl-] or a stop always ends the session at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

enum class WriteEnd : std::uint8_t { Written, Left, Stopped, Failed };

// Keys typed while a write waits: they go to the kit; true when they
// leave the session.
using KeysWhileWaiting = std::function<bool()>;

struct WriteOutcome {
  WriteEnd end = WriteEnd::Written;
  std::size_t unwritten = 0;  // the bytes that did not go out
  int error = 0;              // Failed: the host's error number; 0 for a write that took nothing
};

// Every byte of `bytes` to `descriptor` (a host file of console/files/
// host_files.h; -1: the console's output).
WriteOutcome WriteAllWaiting(int descriptor, std::string_view bytes, const KeysWhileWaiting& keys);
