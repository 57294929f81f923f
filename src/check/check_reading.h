// The checks reading a file themselves: the whole of it for --check, the
// lines after the end of the data for a conversion.
#pragma once

// Checks every line left on `channel` up to its end. A requested break
// throws BreakStop, as in the record loop. A read error ends the reading and
// is noted as a defect: the conversion's result never depends on what comes
// after its data. Reads nothing while the checks are off.
void CheckLinesToEnd(int channel);

// The checks finished once `channel` is at its end, with what the end of
// the input tells (a 1Ah that hides the rest).
void FinishHexCheckOf(int channel);

// The whole file on `channel`, as --check reads it: the checks started,
// every line checked, the checks finished.
void CheckWholeFile(int channel);
