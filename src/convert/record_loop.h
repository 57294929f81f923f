// The record loop shared by the screen run and the command line.
#pragma once

// Reads channel 1 to the end of the data, writing every KIT line but the
// last (left in PendingText, or with the echo off written but for its
// ending), with the echo when EchoOn is 1. A break
// requested before the data ended throws BreakStop; the caller decides how
// the break ends the run. The checks (check/hex_check.h) see every line of
// the file, also those after the end of the data, and end with it.
void ConvertRecordLines();
