// The Windows console on the put-back list while the device is open: the
// control events, a crash and std::terminate put it back through the signal
// owner (console/stop/signal_owner.h); a console that can no longer be read
// ends the run from here.
#include <windows.h>

#include "console/stop/put_back.h"
#include "console/wincon/wincon_device.h"

void InstallConsoleControl() { JoinPutBack(PutConsoleBack); }

void RemoveConsoleControl() { LeavePutBack(PutConsoleBack); }

void EndOnLostConsole() {
  PutEverythingBack();
  ExitProcess(1);
}
