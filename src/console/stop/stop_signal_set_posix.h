// The stop signals (stop_signals.h) as a set, for a wait that lets them in
// for exactly its own length (ppoll, pselect).
#pragma once

#include <signal.h>

// SIGINT, SIGTERM and SIGHUP.
sigset_t StopSignalSet();
