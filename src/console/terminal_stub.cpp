// Placeholder bodies until the terminal device lands; delete with it.
#include "console/device.h"

void OpenConsoleDevice() {}
void CloseConsoleDevice() {}
bool ConsoleDeviceIsOpen() { return false; }
void ShowScreen(ShowWhen) {}
PcKey ReadDeviceKey(KeyWait) { return {}; }
void DropTypedAheadKeys() {}
void SoundBell() {}
bool ConsoleIsRedirected() { return true; }
