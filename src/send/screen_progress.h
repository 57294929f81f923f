// The progress of a send on a row of the screen: "SENDING TO PORT" and
// the bytes sent, then, at the end, "SENT N BYTES TO PORT". On the screen
// the terminal is raw, and Ctrl-C comes as a key: the view looks for it.
#pragma once

#include <string_view>

#include "send/send_view.h"

void ShowScreenProgress(const SendProgress& progress);
// "SENT N BYTES TO PORT" and the kit's verdict, when it gave one.
void ShowScreenSent(const SendProgress& progress);
// Why the kit's replies stopped the send, kept there for the stop after it.
void ShowScreenRefusal(std::string_view refusal);

// The view on `row`: 13 where "Please wait" stood, or the row below the echo.
SendView ScreenProgressView(int row);
