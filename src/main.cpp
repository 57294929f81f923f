// hex2kit: Intel HEX to KIT file converter.
#include "driver/command_line.h"

int main(int argc, char** argv) {
  // The screen needs a terminal on both sides that can move its cursor;
  // anything else is for scripts.
  if (argc > 1 || !ScreenUnavailableReason().empty()) return RunCommandLine(argc, argv);
  return RunScreenWithProfile();
}
