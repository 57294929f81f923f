// The program driver: the one sequence of phases from start to end.
#pragma once

#include <optional>

#include "driver/screen/screen_run_send.h"

// Runs every phase in order; never returns (FinishRun ends the program).
// `send`: the KIT file, or the records of the format asked, is sent at
// the end (hex2kit --send PORT).
[[noreturn]] void ProgramDriver(const std::optional<ScreenRunSend>& send);

// The two phases the driver performs itself.
void OpenFiles();
[[noreturn]] void FinishRun(const std::optional<ScreenRunSend>& send);

// The whole screen run on the console device, from start to exit status:
// the run-time stop and the break end here too.
int RunInteractive(const std::optional<ScreenRunSend>& send = std::nullopt);
