// --send with --json: the send's progress, its end and the kit's answers as
// JSON Lines (json_lines.h) in place of the progress line and the words.
#pragma once

#include <string_view>

#include "send/kit_sender.h"
#include "send/send_view.h"

// {"event":"progress","port","sent","total","lines_sent","lines_total"}:
// one as the send starts, at most ten a second as it goes, one when the
// last byte is out (or, for a send that stopped, where it stopped).
SendView JsonProgressView();

// After a good send: {"event":"sent","port","bytes"}, the kit's verdict
// when it gave one, and its answer to the go text when one was typed.
void PrintSentEvents(std::string_view port, const SendResult& result, std::string_view goText);
// Before the error object of a failed send: the kit's verdict, when its
// words stopped the send.
void PrintVerdictEvent(std::string_view port, const SendResult& result);
