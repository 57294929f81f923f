// The serial line to a kit, and the pacing for kits that cannot keep up,
// read from the texts the command line gives for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class FlowControl : std::uint8_t { None, XonXoff, RtsCts };

struct LineSettings {
  int baud = 9600;
  int dataBits = 8;
  char parity = 'N';  // N, E or O
  int stopBits = 1;
  FlowControl flow = FlowControl::None;
};

// Pauses after each byte and after each line end (LF), in milliseconds.
struct Pacing {
  int charDelay = 0;
  int lineDelay = 0;
};

// The five line options as the command line gives them, with their
// defaults; ReadLineChoice checks them.
struct LineOptions {
  std::string_view baud = "9600";
  std::string_view frame = "8N1";
  std::string_view flow = "none";
  std::string_view charDelay = "0";
  std::string_view lineDelay = "0";
};

// What the texts ask for. `problem` names a text that is not a setting at
// all (a usage error); `rateProblem` a number that is not one of the
// standard rates.
struct LineChoice {
  LineSettings line;
  Pacing pacing;
  std::string problem;
  std::string rateProblem;
};

LineChoice ReadLineChoice(const LineOptions& texts);

// The standard rates, 300 to 115200, as one text for messages.
std::string_view StandardRatesText();
bool IsStandardRate(int baud);
// "8N1" and the like.
std::string FrameText(const LineSettings& line);
