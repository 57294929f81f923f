// hex2kit --completion SHELL: the shell's completion script, made from the
// tables of the options and the modes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "completion/completion_table.h"
#include "driver/settings.h"

// The options as the completion scripts see them, and the options of the
// modes whose first argument may be their PORT (from the mode table).
CompletionTable CompletionTableOfProgram(std::vector<std::string_view> portArgumentOptions);

std::string CompletionUsageProblem(const Settings& settings);
// Prints the script of the shell named by --completion; returns the exit status.
int PrintCompletion(const Settings& settings, std::vector<std::string_view> portArgumentOptions);
