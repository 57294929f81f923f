// Sending a KIT file to a kit: its exact bytes out of the serial port,
// paced when asked, shown on the view it is handed, stopped at once by a
// stop signal or by the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "send/kit_replies.h"
#include "send/send_view.h"
#include "serial/line_settings.h"
#include "serial/serial_port.h"

struct SendRequest {
  std::string port;
  std::string kitFile;  // a host path
  LineSettings line;
  Pacing pacing;
  SendView view;              // none: nothing shown
  bool keepPortOpen = false;  // a terminal session goes on on the port after a good send
  KitReplies replies;         // pacing by the kit's replies, its load command and its verdict
};

// Refused: the kit's replies stopped the send (a wrong echo, none in time,
// its failure text, no answer).
enum class SendEnd : std::uint8_t { Sent, Interrupted, PortFailed, KitUnreadable, Refused };

struct SendResult {
  SendEnd end = SendEnd::Sent;
  PortOutcome port;                   // why the port failed
  std::string kitProblem;             // why the KIT file could not be read
  std::string refusal;                // what the kit's replies were, for Refused
  std::string kitLine;                // the kit's verdict, "KIT: OK 181 BYTES", when it gave one
  std::vector<std::string> kitLines;  // the kit's lines after it
  bool judgedGood = false;            // kitLine is the kit's success text, not its failure text
  std::vector<std::string> goAnswer;  // the kit's answer to the go text
  std::string remark;                 // a word on a good send: the go text got no answer
  std::uint64_t sentBytes = 0;
  std::uint64_t totalBytes = 0;
  int signal = 0;  // the stop signal of an interrupted send; 0 for a stop asked by the view
};

// Opens the port, sends every byte of the KIT file, waits until the last
// one has left the port, and puts the port back, on every way out.
SendResult SendKitFile(const SendRequest& request);
