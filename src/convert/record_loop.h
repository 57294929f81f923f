// The record loop shared by the screen run and the command line.
#pragma once

// Reads channel 1 to the end of the data, writing every KIT line but the
// last (left in PendingText), with the echo when EchoOn is 1. Returns false
// when a break was requested before the data ended; the caller decides how
// the break ends the run. The checks (check/hex_check.h) see every line of
// the file, also those after the end of the data, and end with it.
bool ConvertRecordLines();
