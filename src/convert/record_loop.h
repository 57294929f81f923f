// The record loop shared by the screen run and the command line.
#pragma once

// Reads channel 1 to the end of the data, writing every KIT line but the
// last (left in PendingText), with the echo when EchoOn is 1. Returns false
// when a break was requested before the data ended; the caller decides how
// the break ends the run.
bool ConvertRecordLines();
