// The record loop shared by the screen run and the command line.
#pragma once

// Reads channel 1 to the end of the data, writing every KIT line but the
// last (left in PendingText), with the echo when EchoOn is 1. A break
// requested before the data ended throws BreakStop; the caller decides how
// the break ends the run.
void ConvertRecordLines();
