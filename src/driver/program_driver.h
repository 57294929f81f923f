// The program driver: the one sequence of phases from start to end.
#pragma once

// Runs every phase in order; never returns (FinishRun ends the program).
[[noreturn]] void ProgramDriver();

// The two phases the driver performs itself.
void OpenFiles();
[[noreturn]] void FinishRun();

// The whole screen run on the console device, from start to exit status:
// the run-time stop and the break end here too.
int RunInteractive();
