// Ctrl-C, SIGINT, SIGTERM and SIGHUP while the serial port is in use: each
// stops what waits on the port at once. They are held back except while the
// port is waited on, so none is lost between a look at the flag and the
// wait that follows.
#pragma once

// Takes the stop signals over; the actions in force before are kept.
void CatchStopSignals();
// Gives them back as they were, and the signal mask too.
void ReleaseStopSignals();

// A stop signal came (or the break was requested by other means).
bool StopRequested();
// The signal that stopped the port's user, 0 when none did.
int CaughtStopSignal();
