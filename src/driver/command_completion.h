// hex2kit --completion SHELL: the shell's completion script, made from the
// tables of the options and the modes.
#pragma once

#include <string>

#include "completion/completion_table.h"
#include "driver/settings.h"

// The options and the modes as the completion scripts see them.
CompletionTable CompletionTableOfProgram();

std::string CompletionUsageProblem(const Settings& settings);
// Returns the exit status.
int PrintCompletion(const Settings& settings);
