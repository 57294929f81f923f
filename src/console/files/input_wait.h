// Waiting for input from, or room in, a descriptor that can block (a pipe,
// a FIFO, a device), a slice at a time, so that the caller looks at the
// break and keeps the screen up to date between slices.
#pragma once

#include <cstddef>

// Waits at most `millis` for `descriptor` to have input, its end or an
// error, or for a signal to write to the self-pipe (console/stop/
// signal_wake.h). True when a read would not block.
bool WaitForInput(int descriptor, int millis);

// True when reads of `descriptor` never block for long: a plain file.
bool ReadsWithoutWaiting(int descriptor);

// Opens `path` for reading without waiting: a FIFO without a writer does
// not block the open, a device does not wait for its line. -1 and errno
// on failure.
int OpenWithoutWaiting(const char* path);

// Waits at most `millis` for `descriptor` to take output (or to fail), or
// for a signal's wake. True when a write of OutputPieceSize bytes or fewer
// would not block.
bool WaitForOutput(int descriptor, int millis);
// The most a write to a descriptor that may block is given at once: the
// bytes a pipe that has room at all always takes without blocking.
inline constexpr std::size_t OutputPieceSize = 4096;

// True when writes of `descriptor` never block for long: a plain file.
bool WritesWithoutWaiting(int descriptor);

// Opens an existing FIFO, device or socket for writing into it as it is,
// without waiting: -1 and errno on failure, ENXIO for a FIFO that no one
// reads yet.
int OpenOutputWithoutWaiting(const char* path);

// Waits `millis`, or less when a signal's wake comes.
void PauseUnlessWoken(int millis);
