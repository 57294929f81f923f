// Reading the line settings and the pacing from their texts.
#include "serial/line_settings.h"

#include <array>
#include <charconv>

#include "console/ascii_case.h"

namespace {

// A rate added here must also go into StandardRatesText, which spells the list out by hand, and
// into SpeedOf of the POSIX port, which answers B0 for a rate it does not know.
constexpr std::array StandardRates{300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// Longer pauses than a minute are a typing slip, not a kit's need.
constexpr int LongestDelay = 60000;

// The whole text must be the number: "9600x" stops at the x and fails, as do an empty text, a
// leading space or plus sign, and a value too large for int. A minus sign is read, so callers
// check the range. After "9600x" `number` already holds 9600, so it means nothing when the answer
// is false.
bool ReadNumber(std::string_view text, int& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end && !text.empty();
}

// The line is written only once all three characters have passed, so a refused text leaves the
// frame as it was.
bool ReadFrame(std::string_view text, LineSettings& line) {
  if (text.size() != 3) return false;
  const char data = text[0];
  // A small letter is raised by its distance from 'a', so "7e2" gives 7, E and 2.
  const char parity = static_cast<char>(text[1] >= 'a' && text[1] <= 'z' ? text[1] - 'a' + 'A' : text[1]);
  const char stop = text[2];
  if ((data != '7' && data != '8') || (parity != 'N' && parity != 'E' && parity != 'O') ||
      (stop != '1' && stop != '2'))
    return false;
  line.dataBits = data - '0';
  line.parity = parity;
  line.stopBits = stop - '0';
  return true;
}

// In any case: XON is how the kits' manuals spell it.
bool ReadFlow(std::string_view text, FlowControl& flow) {
  // An unknown name leaves `flow` untouched.
  const std::string name = UpperCased(text);
  if (name == "NONE") {
    flow = FlowControl::None;
  } else if (name == "XON") {
    flow = FlowControl::XonXoff;
  } else if (name == "RTS") {
    flow = FlowControl::RtsCts;
  } else {
    return false;
  }
  return true;
}

// The limits are included: 0 and 60000 pass, -1 and 60001 do not. A refused number may still have
// been stored in `millis`.
bool ReadDelay(std::string_view text, int& millis) {
  return ReadNumber(text, millis) && millis >= 0 && millis <= LongestDelay;
}

// The first problem stays and later ones are dropped, so the order of the checks in ReadLineChoice
// decides which one is told.
void Complain(LineChoice& choice, std::string problem) {
  if (choice.problem.empty()) choice.problem = std::move(problem);
}

}  // namespace

// Every text is read even after one has failed. The line and the pacing count only when both
// `problem` and `rateProblem` are empty.
LineChoice ReadLineChoice(const LineOptions& texts) {
  LineChoice choice;
  // Text, 0 and negative numbers are a usage error; a positive number off the list, such as 14400,
  // sets `rateProblem` instead.
  if (!ReadNumber(texts.baud, choice.line.baud) || choice.line.baud <= 0)
    Complain(choice, "--baud needs a rate such as 9600, not " + std::string(texts.baud));
  else if (!IsStandardRate(choice.line.baud))
    choice.rateProblem =
        "unsupported rate " + std::string(texts.baud) + "; the rates are " + std::string(StandardRatesText());
  if (!ReadFrame(texts.frame, choice.line))
    Complain(choice,
             "--frame needs data bits 7 or 8, parity N, E or O, stop bits 1 or 2 (such as 8N1), not " +
                 std::string(texts.frame));
  if (!ReadFlow(texts.flow, choice.line.flow))
    Complain(choice, "--flow needs none, xon or rts, not " + std::string(texts.flow));
  if (!ReadDelay(texts.charDelay, choice.pacing.charDelay))
    Complain(choice, "--char-delay needs milliseconds from 0 to 60000, not " + std::string(texts.charDelay));
  if (!ReadDelay(texts.lineDelay, choice.pacing.lineDelay))
    Complain(choice, "--line-delay needs milliseconds from 0 to 60000, not " + std::string(texts.lineDelay));
  return choice;
}

std::string_view StandardRatesText() {
  return "300, 600, 1200, 1800, 2400, 4800, 9600, 19200, 38400, 57600 and 115200";
}

bool IsStandardRate(int baud) {
  for (int rate : StandardRates)
    if (rate == baud) return true;
  return false;
}

// The braces list the characters of the string, so 7, 'E' and 2 give "7E2". Each count must be a
// single digit.
std::string FrameText(const LineSettings& line) {
  return {static_cast<char>('0' + line.dataBits), line.parity, static_cast<char>('0' + line.stopBits)};
}
