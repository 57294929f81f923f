// The screen run's send in the format asked: the KIT file just written, or
// the HEX file's own records or S-records made from it.
#pragma once

#include "formats/send_formats.h"
#include "send/screen_send.h"

struct ScreenRunSend {
  ScreenSend send;
  SendFormat format = SendFormat::Kit;
};

// After the conversion: sends what `send.format` puts on the line, its
// progress on `progressRow`. A file with a defect is not sent as records
// (a run-time stop naming it); any other failure stops the run as
// SendKitFileOnScreen does.
void SendOnScreen(const ScreenRunSend& send, int progressRow);
