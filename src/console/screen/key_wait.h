// One key from the console device, with the screen brought up to date first.
#pragma once

#include "console/device.h"

// Waits for a key of any kind, the break key included; never KeyKind::None.
PcKey WaitForKey();
