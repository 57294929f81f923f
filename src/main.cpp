// hex2kit: Intel HEX to KIT file converter.
#include <unistd.h>

#include "driver/command_line.h"
#include "driver/program_driver.h"

int main(int argc, char** argv) {
  // The screen needs a terminal on both sides; anything else is for scripts.
  if (argc > 1 || isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return RunCommandLine(argc, argv);
  return RunInteractive();
}
