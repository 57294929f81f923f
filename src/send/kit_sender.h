// Sending a KIT file to a kit: its exact bytes out of the serial port,
// paced when asked, with progress, stopped at once by a stop signal.
#pragma once

#include <cstdint>
#include <string>

#include "serial/line_settings.h"
#include "serial/serial_port.h"

// Where the progress shows: nowhere, as one line on standard error, or on
// row 13 of the screen (where Ctrl-C is a key, looked at as it goes).
enum class ProgressView : std::uint8_t { None, TerminalLine, ScreenRow };

struct SendRequest {
  std::string port;
  std::string kitFile;  // a host path
  LineSettings line;
  Pacing pacing;
  ProgressView view = ProgressView::None;
};

enum class SendEnd : std::uint8_t { Sent, Interrupted, PortFailed, KitUnreadable };

struct SendResult {
  SendEnd end = SendEnd::Sent;
  PortOutcome port;        // why the port failed
  std::string kitProblem;  // why the KIT file could not be read
  std::uint64_t sentBytes = 0;
  std::uint64_t totalBytes = 0;
  int signal = 0;  // the stop signal of an interrupted send; 0 for Ctrl-C as a key
};

// Opens the port, sends every byte of the KIT file, waits until the last
// one has left the port, and puts the port back, on every way out.
SendResult SendKitFile(const SendRequest& request);
