// The checks' findings and summary as the command line and the screen run
// print them.
#pragma once

#include <string>
#include <string_view>

// How a defect is shown: as an error (--check, --strict) or as a warning
// (a conversion, which it does not stop).
enum class DefectShown : bool { AsError, AsWarning };

// Every kept finding of the last check, one `FILE:LINE: message` line each
// (`FILE:LINE: warning: message` for a warning), then the count of the rest.
std::string FindingsReport(std::string_view file, DefectShown shown);

// One line: records, data bytes, the address ranges loaded, the start
// address and the record types seen.
std::string CheckSummary(std::string_view file);

// One short line for after the screen run: how many findings there are,
// the first of them with its line, and the command that shows them all, the
// message cut to keep the line within 79 columns; empty when the file is
// clean.
std::string CheckNote(std::string_view hostPath);

// A run-time stop of the conversion as "FILE:LINE: message (cause)" when the
// checks name the line that stopped it and why (an empty line, a file that
// is no HEX file at all), else "FILE: message".
std::string StopText(std::string_view file, std::string_view message);
// Whether the checks of the file just read name a line that stops the
// conversion.
bool ChecksNameTheStop();
