// What the terminal does on its own signals (a resize, a stop and the
// return from it), handed to the signal owner (console/stop/
// signal_owner_posix.h) while the device is open; and the terminal put back
// at once, which the device puts on the put-back list. Each makes only
// async-signal-safe calls: the bytes they send were prepared beforehand.
#include "console/device.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner_posix.h"
#include "console/stop/signal_wake.h"
#include "console/terminal/terminal_device.h"

namespace {

void OnResized() {
  RedrawRequested = 1;
  WakeFromSignal();
}

// Made again and redrawn on the return from a stop.
void OnContinued() {
  RedoTerminalChanges();
  RedrawRequested = 1;
  WakeFromSignal();
}

}  // namespace

void InstallTerminalSignals() {
  CatchJobControl({UndoTerminalChanges, OnContinued, OnResized});
  JoinPutBack(RestoreConsoleAtOnce);
}

void RemoveTerminalSignals() {
  LeavePutBack(RestoreConsoleAtOnce);
  ReleaseJobControl();
}

// A CAN first: a signal may have cut an update short inside an escape
// sequence, and CAN ends it, so the terminal takes the undo as it is meant.
void RestoreConsoleAtOnce() {
  if (Terminal.open) WriteToTerminal("\030", 1);
  UndoTerminalChanges();
}
