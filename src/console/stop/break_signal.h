// The break requested from outside (SIGINT, and on the command line SIGTERM
// and SIGHUP too), for the places that do not wait for a key: every read of
// a file looks at it, so a run ends at once also inside a long line or while
// the input blocks.
#pragma once

void RequestBreak();  // async-signal-safe
bool BreakRequested();
// Takes a requested break for delivery as the break key: clears it and
// says whether there was one.
bool TakeBreakRequest();
// Delivers a requested break: clears it and throws BreakStop (errors.h) up
// to where the mode ends the run. Returns when no break was requested.
void StopIfBreakRequested();
