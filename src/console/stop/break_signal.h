// The break key requested from outside (SIGINT), for the places that do not
// wait for a key.
#pragma once

void RequestBreak();  // async-signal-safe
bool BreakRequested();
// The request has been delivered as the break key.
void ClearBreakRequest();

// Turns the host's requests to stop from outside into a break request:
// SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C and Ctrl-Break. One source
// per host: break_signal_posix.cpp, break_signal_windows.cpp.
void CatchBreakSignals();
