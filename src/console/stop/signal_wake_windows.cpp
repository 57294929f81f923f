// The wake on Windows: an event that the control handler sets. Waits on
// files look at the break between slices rather than at a descriptor, so
// there is no descriptor to give; the console's key wait waits on the event.
#include "console/stop/signal_wake_windows.h"

#include <windows.h>

#include "console/stop/signal_wake.h"

namespace {
HANDLE Wake = nullptr;
}

void OpenSignalWake() {
  if (Wake == nullptr) Wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

void WakeFromSignal() {
  if (Wake != nullptr) SetEvent(Wake);
}

int SignalWakeDescriptor() { return -1; }

void DrainSignalWakes() {
  if (Wake != nullptr) ResetEvent(Wake);
}

HANDLE SignalWakeEvent() { return Wake; }
