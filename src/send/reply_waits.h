// The waits of a send for what the kit says: the echo of each byte, the
// prompt after each line, the ready text after the load command, the
// verdict at the end. Each wait looks for a stop as it goes and ends with
// the reason when the kit says the wrong thing or nothing in time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "send/kit_replies.h"
#include "serial/port_typing.h"
#include "serial/serial_port.h"

// Before each of the kit's lines as hex2kit shows them: "KIT: OK 181 BYTES".
inline constexpr std::string_view KitLinePrefix = "KIT: ";

enum class ReplyStep : std::uint8_t { Going, Stopped, Lost, Refused };

struct KitTalk {
  KitTalk(const KitReplies& asked, std::function<bool()> stop, PortOutcome& port)
      : replies(asked), stopAsked(std::move(stop)), outcome(port) {}
  const KitReplies& replies;
  std::function<bool()> stopAsked;  // a break or a stop signal, looked at between the waits' slices
  PortOutcome& outcome;
  std::string refusal;                // why the kit's replies stopped the send
  std::string kitLine;                // the kit's line that gave its verdict
  std::vector<std::string> kitLines;  // its lines after that one
  bool judgedGood = false;            // the line was its success text
  std::vector<std::string> goAnswer;  // its answer to the go text
  std::string remark;                 // hex2kit's word on a good send (a go the kit answered nothing to)
  bool lineFeedMayFollow = false;     // a CR was echoed; the kit may echo it as CR LF
  bool answerForSession = false;      // the kit's answer to the go text is left for a session
  Typist typist;                      // how the texts are typed
  std::string heard;                  // the newest of what came before a byte went out
};

// What the kit sent before the next byte of the file goes out: never that
// byte's echo. It is set aside for a session, and a failure text in it
// stops the send with the kit's line.
ReplyStep SetAsideBeforeByte(KitTalk& talk);

// The echo of `sent`, the byte at `place` ("line 3, column 7").
ReplyStep AwaitEcho(KitTalk& talk, char sent, const std::string& place);
// The prompt after line `line` of the file.
ReplyStep AwaitPrompt(KitTalk& talk, std::uint64_t line);
// Types the load command: each byte's echo awaited when the send is paced
// by it, so that the file's echo starts clean. `what` names it in a message.
ReplyStep TypeText(KitTalk& talk, std::string_view text, std::string_view what);
// Hands `text` to the port as it takes it.
ReplyStep WriteText(KitTalk& talk, std::string_view text);
// After a load: waits until the kit is quiet (its prompt), types the go
// text and takes the kit's answer within the reply timeout. Refused when
// the kit neither echoed nor answered it.
ReplyStep TypeGoText(KitTalk& talk);
// The ready text, when there is one.
ReplyStep AwaitReady(KitTalk& talk);
// The success or the failure text, whichever comes first; the kit's line
// with it is kept in `kitLine`, its lines after it until it is quiet in
// `kitLines`. Refused for the failure or for neither.
ReplyStep AwaitVerdict(KitTalk& talk);
