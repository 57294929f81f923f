// Command-line conversion, for scripts: hex2kit FILE..., hex2kit -.
#pragma once

// argv as main gets it; argc > 1. Returns the exit status.
int RunCommandLine(int argc, char** argv);
