// What the command line prints: results on standard output, failures on
// standard error, each as `hex2kit: FILE: message`. Whatever is printed
// shows its control characters (but the line ends) made visible, so that
// nothing from outside (a name, the text of a HEX line) can drive the
// terminal.
#pragma once

#include <string>
#include <string_view>

#include "console/visible_text.h"
#include "state/failure.h"

// 0 when every byte reached standard output, else the host's error number.
int PrintOut(std::string_view text);
void PrintError(std::string_view text);
void ReportFailure(std::string_view file, std::string_view message);
// A failure of that kind, reported as ReportFailure does and noted for the
// exit status.
void ReportFailureOf(Failure kind, std::string_view file, std::string_view message);
// A usage error: the problem alone, "hex2kit: PROBLEM", and where to read
// more (the whole usage would scroll the problem off the screen). Returns 2.
int UsageError(std::string_view problem);
