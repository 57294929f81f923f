// STUB, to be replaced by the Windows console device: just enough of
// device.h for hex2kit.exe to link and run its command line. The screen run
// refuses to start.
#include <windows.h>

#include <cstdio>

#include "console/device.h"
#include "console/stop/errors.h"

namespace {
bool IsConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}
}  // namespace

void OpenConsoleDevice() {
  std::fputs("hex2kit: the screen is not available in this build; give a FILE to convert\n", stderr);
  EndProgram(2);
}

void CloseConsoleDevice() {}
void RestoreConsoleAtOnce() {}
bool ConsoleDeviceIsOpen() { return false; }
void ShowScreen(ShowWhen) {}
PcKey ReadDeviceKey(KeyWait) { return PcKey::BreakKey(); }
void DropTypedAheadKeys() {}
void SoundBell() {}

bool ConsoleIsRedirected() { return !IsConsole(STD_INPUT_HANDLE) || !IsConsole(STD_OUTPUT_HANDLE); }
