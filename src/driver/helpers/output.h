// What the command line prints: results on standard output, failures on
// standard error, each as `hex2kit: FILE: message`. Whatever is printed
// shows its control characters (but the line ends) made visible, so that
// nothing from outside (a name, the text of a HEX line) can drive the
// terminal. With --json (json_lines.h), each failure and warning is an
// object on standard output instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/visible_text.h"
#include "state/failure.h"

// 0 when every byte reached standard output, else the host's error number.
int PrintOut(std::string_view text);
void PrintError(std::string_view text);
// A failure of a file, a conversion or a check, noted for the exit status.
// With --json: {"file","error","cause","exit"}.
void ReportFailure(std::string_view file, std::string_view message);
// The same at a line of the file: `hex2kit: FILE:LINE: message`; with
// --json, {"file","line","error","cause","exit"}.
void ReportFailureAtLine(std::string_view file, std::uint64_t line, std::string_view message);
// A failure of that kind; a port's and a kit's name the port: {"port",...}.
void ReportFailureOf(Failure kind, std::string_view file, std::string_view message);
// A failure whose text names its own place ("FILE:LINE: ...", "--kit NAME:
// ..."): `hex2kit: ` before it unless `bare`. With --json: {"error","cause","exit"}.
void ReportProblem(Failure kind, std::string_view message, bool bare = false);
// What a run that goes on should still say: `hex2kit: FILE: warning:
// message`; with --json, {"file","warning"}. With a `line`:
// `hex2kit: FILE:LINE: warning: message`, {"file","line","warning"}.
void ReportWarning(std::string_view file, std::string_view message, std::uint64_t line = 0);
// The same of the kit on the port: {"port","warning"}.
void ReportPortWarning(std::string_view port, std::string_view message);
// A usage error: the problem alone, "hex2kit: PROBLEM", and where to read
// more (the whole usage would scroll the problem off the screen). Returns 2.
int UsageError(std::string_view problem);
