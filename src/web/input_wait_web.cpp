// The waits for input and for room in the web build: node's file calls
// under the module, and the page's files in memory, finish before they
// return, so no read or write waits and there is nothing to poll (the
// file systems there cannot be polled). No signal ever comes to wake a
// pause.
#include <fcntl.h>

#include <chrono>
#include <thread>

#include "console/files/input_wait.h"

bool WaitForInput(int, int) { return true; }

bool ReadsWithoutWaiting(int) { return true; }

int OpenWithoutWaiting(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

bool WaitForOutput(int, int) { return true; }

bool WritesWithoutWaiting(int) { return true; }

int OpenOutputWithoutWaiting(const char* path) { return open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC); }

void PauseUnlessWoken(int millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }
