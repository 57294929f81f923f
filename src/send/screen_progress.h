// The progress of a send on row 13 of the screen: "SENDING TO PORT" and
// the bytes sent, then, at the end, "SENT N BYTES TO PORT". On the screen
// the terminal is raw, and Ctrl-C comes as a key: the view looks for it.
#pragma once

#include "send/send_view.h"

void ShowScreenProgress(const SendProgress& progress);
void ShowScreenSent(const SendProgress& progress);

SendView ScreenProgressView();
