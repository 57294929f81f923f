// Every signal whose default is to end the process is caught, so that no way
// out leaves the terminal changed or a temporary file behind.
#pragma once

#include <cstdint>

// The signals that ask for a break (break_signal.h) instead of ending the
// process at once: SIGINT in the screen run, where SIGTERM and SIGHUP end
// the process as they would; SIGINT, SIGTERM and SIGHUP on the command line,
// which reports the file as interrupted.
enum class BreakSignals : std::uint8_t { Interrupt, InterruptTerminateHangUp };

// Every other such signal puts the console back, removes the temporary
// files and then ends the process as the signal would. A SIGPIPE or SIGXFSZ
// brought on by a write of this process ends nothing: the write fails and
// reports its error.
void CatchEndingSignals(BreakSignals breakSignals);
// Puts back the actions found when they were caught.
void ReleaseEndingSignals();

// Holds every catchable signal back for a few calls that must not be seen
// half done by a handler (a temporary file named and put in place); they
// come in when let in. Not nested.
void HoldSignals();
void LetSignalsIn();
