// The self-pipe: a descriptor that a signal handler makes readable, so that
// a poll() for a key or for input ends at once and looks at what the signal
// asked for. On Windows an event the console control handler sets, with no
// descriptor to give.
#pragma once

// Opened on first use and kept for the life of the process.
void OpenSignalWake();
// Async-signal-safe; does nothing before the wake is open.
void WakeFromSignal();
// -1 before the wake is open.
int SignalWakeDescriptor();
void DrainSignalWakes();
