// The temporary files beside a file being written, and the ones that runs
// which ended before they could put theirs in place have left.
#pragma once

#include <string>

// A name not used by any other process now: ".hex2kit-PID-N.tmp" in the
// directory of `target`.
std::string TemporaryNameBeside(const std::string& target);

// Removes the temporary files that ended runs of this user left in
// `directory` (a run killed between naming its file and putting it in
// place).
void RemoveLeftoversOfEndedRuns(const std::string& directory);
