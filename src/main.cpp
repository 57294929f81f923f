// hex2kit: Intel HEX to KIT file converter.
#include "console/device.h"
#include "driver/command_line.h"
#include "driver/program_driver.h"

int main(int argc, char** argv) {
  // The screen needs the console on both sides; anything else is for scripts.
  if (argc > 1 || ConsoleIsRedirected()) return RunCommandLine(argc, argv);
  return RunInteractive();
}
