// The serial line a kit is sent on, and the pacing for kits that cannot
// keep up, read from the command line's texts.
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

struct LineTexts {
  std::string_view baud;
  std::string_view frame;
  std::string_view flow;
  std::string_view charDelay;
  std::string_view lineDelay;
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

LineChoice ReadLineChoice(const LineTexts& texts);

// The standard rates, 300 to 115200, as one text for messages.
std::string_view StandardRatesText();
bool IsStandardRate(int baud);
// "8N1" and the like.
std::string FrameText(const LineSettings& line);
