// What the signal owner gives Windows code alone: Ctrl-C taken as a key.
#pragma once

// While taken, a Ctrl-C control event is counted as the key Ctrl-C rather
// than a stop (no wait is woken: the session looks often); Ctrl-Break and the ending events keep
// their meaning. The console sends Ctrl-C as a key once processed input is
// off, but an event may still come: from another program in the console,
// or from a console host that turns the terminal's own interrupt into one
// whatever the console's input mode (wine's in a Unix terminal).
void TakeCtrlCAsKey(bool taken);
// The Ctrl-C keys counted since the last call.
int TakeCountedCtrlC();
