// The progress of a send on a row of the screen: "SENDING TO PORT" and
// the bytes sent, then, at the end, "SENT N BYTES TO PORT". On the screen
// the terminal is raw, and Ctrl-C comes as a key: the view looks for it.
#pragma once

#include "send/send_view.h"

void ShowScreenProgress(const SendProgress& progress);
void ShowScreenSent(const SendProgress& progress);

// The view on `row`: 13 where "Please wait" stood, or the row below the echo.
SendView ScreenProgressView(int row);
