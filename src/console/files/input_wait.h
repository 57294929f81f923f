// Waiting for input from a descriptor that can block (a pipe, a FIFO, a
// device), a slice at a time, so that the caller looks at the break and
// keeps the screen up to date between slices.
#pragma once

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
