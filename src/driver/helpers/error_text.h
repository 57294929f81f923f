// The words of a run-time error on the command line: its fixed message and,
// where the file services named one, its cause.
#pragma once

#include <string>
#include <string_view>

#include "console/stop/errors.h"

// "Path/File access error (cannot write in ro)": the cause about `subject`
// itself in a few words, about another file with its name.
std::string FailureMessage(const RunTimeError& error, std::string_view subject);
