// The wake on Windows as an event, for a wait on handles (the console's
// keys) to end at once on a break.
#pragma once

#include <windows.h>

// Set by WakeFromSignal, reset by DrainSignalWakes; null before the wake is
// open.
HANDLE SignalWakeEvent();
