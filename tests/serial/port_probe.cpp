// The serial port driven a step at a time, for tests/serial/port_read_test.py:
// one command a line on standard input, one answer a line on standard output.
//
//   open PORT [BAUD FRAME FLOW]   "open" or "problem N DETAIL"
//   read CAPACITY MILLIS          "Bytes HEX", "TimedOut", "Stopped", "LineLost DETAIL"
//   byte MILLIS                   the same for ReadPortByte
//   await HEX MILLIS              the same for AwaitPortText, with what was seen
//   write HEX                     "written N"
//   forget                        "forgotten"
//   rearm                         "rearmed": a stop signal taken, the next one awaited
//   close                         "closed"
//
// The stop signals stop the port's waits for the whole run, as in a send.
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "console/stop/break_signal.h"
#include "console/stop/signal_owner.h"
#include "serial/port_reader.h"
#include "serial/serial_port.h"

namespace {

// The waits' stop signals; a new scope takes the next one.
std::optional<StopMeaningScope> PortWaits;

std::string HexOf(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += Digits[value >> 4];
    hex += Digits[value & 0x0F];
  }
  return hex.empty() ? "-" : hex;
}

std::string BytesOf(const std::string& hex) {
  std::string bytes;
  for (std::size_t index = 0; index + 1 < hex.size(); index += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(index, 2), nullptr, 16));
  return bytes;
}

const char* StatusName(PortRead status) {
  switch (status) {
    case PortRead::Bytes:
      return "Bytes";
    case PortRead::TimedOut:
      return "TimedOut";
    case PortRead::Stopped:
      return "Stopped";
    case PortRead::LineLost:
      return "LineLost";
  }
  return "?";
}

std::string Answer(PortRead status, std::string_view bytes, const PortOutcome& outcome) {
  std::string answer = StatusName(status);
  if (status == PortRead::LineLost) return answer + " " + outcome.detail;
  if (status == PortRead::Bytes || !bytes.empty()) answer += " " + HexOf(bytes);
  return answer;
}

LineSettings LineOf(std::istringstream& words) {
  LineOptions options;
  std::string baud, frame, flow;
  if (words >> baud >> frame >> flow) {
    options.baud = baud;
    options.frame = frame;
    options.flow = flow;
  }
  return ReadLineChoice(options).line;
}

std::string Obey(const std::string& command, std::istringstream& words) {
  PortOutcome outcome;
  if (command == "open") {
    std::string port;
    words >> port;
    outcome = OpenSerialPort(port, LineOf(words));
    if (outcome.problem == PortProblem::None) return "open";
    return "problem " + std::to_string(static_cast<int>(outcome.problem)) + " " + outcome.detail;
  }
  if (command == "read") {
    std::size_t capacity = 0;
    int millis = 0;
    words >> capacity >> millis;
    std::string buffer(capacity, '\0');
    const PortReadResult read = ReadFromPort(buffer.data(), buffer.size(), millis, outcome);
    return Answer(read.status, std::string_view(buffer).substr(0, read.count), outcome);
  }
  if (command == "byte") {
    int millis = 0;
    words >> millis;
    char byte = 0;
    const PortRead read = ReadPortByte(byte, millis, outcome);
    return Answer(read, read == PortRead::Bytes ? std::string_view(&byte, 1) : std::string_view(), outcome);
  }
  if (command == "await") {
    std::string hex;
    int millis = 0;
    words >> hex >> millis;
    std::string seen;
    const PortRead read = AwaitPortText(BytesOf(hex), millis, outcome, &seen);
    return Answer(read, seen, outcome);
  }
  if (command == "write") {
    std::string hex;
    words >> hex;
    const std::string bytes = BytesOf(hex);
    const std::ptrdiff_t written = WriteToPort(bytes.data(), bytes.size(), outcome);
    return "written " + std::to_string(written);
  }
  if (command == "forget") {
    ForgetPortInput();
    return "forgotten";
  }
  if (command == "rearm") {
    PortWaits.reset();
    TakeBreakRequest();
    PortWaits.emplace(StopMeaning::StopPort);
    return "rearmed";
  }
  if (command == "close") {
    CloseSerialPort();
    return "closed";
  }
  return "unknown " + command;
}

}  // namespace

int main() {
  const StopMeaningScope run(StopMeaning::Break);
  PortWaits.emplace(StopMeaning::StopPort);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::cout << Obey(command, words) << '\n' << std::flush;
  }
  CloseSerialPort();
  PortWaits.reset();
  return 0;
}
