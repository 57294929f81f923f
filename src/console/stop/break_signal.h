// The break key requested from outside (SIGINT), for the places that do not
// wait for a key.
#pragma once

void RequestBreak();  // async-signal-safe
bool BreakRequested();
// The request has been delivered as the break key.
void ClearBreakRequest();
