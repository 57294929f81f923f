// The record loop shared by the screen run and the command line.
#pragma once

#include <string_view>

// What is shown of each record as it is converted, handed the record's
// address field after the KIT line before it is closed (in PendingText) and
// before its own is begun. The screen run's echo; the command line has none.
using RecordEcho = void (*)(std::string_view addressField);
inline constexpr RecordEcho NoRecordEcho = nullptr;

// Reads channel 1 to the end of the data, writing every KIT line but the
// last (left in PendingText, or with the echo off written but for its
// ending), each record handed to `echo` when there is one. A break
// requested before the data ended throws BreakStop; the caller decides how
// the break ends the run. The checks (check/hex_check.h) see every line of
// the file, also those after the end of the data, and end with it.
void ConvertRecordLines(RecordEcho echo);

// The loop from the next line of channel 1 on, to the end of the data and
// the checks of the lines after it; `firstLine` when that line is the
// file's first, where a byte order mark is read past.
void ConvertChannelLines(bool firstLine, RecordEcho echo);

// What ConvertRecordLines does around the lines: at the start, the screen
// shown, room set aside for the KIT file, the checks started.
void StartRecordLines();
// After the data: the checks finished, and a break that came while the
// last bytes were converted still stops the run before the KIT file is put
// in place.
void EndRecordLines();
