// Ctrl-C, SIGINT, SIGTERM and SIGHUP while a KIT file is sent: each stops
// the send at once. They are held back except while the port is waited on,
// so none is lost between a look at the flag and the wait that follows.
#pragma once

// Takes the stop signals over; the actions in force before are kept.
void CatchSendSignals();
// Gives them back as they were, and the signal mask too.
void ReleaseSendSignals();

// A stop signal came (or the break was requested by other means).
bool SendStopRequested();
// The signal that stopped the send, 0 when none did.
int CaughtSendSignal();
