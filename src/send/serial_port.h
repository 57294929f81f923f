// The serial port a kit is sent on: the host's side of it. One port is open
// at a time. The port is opened without becoming the controlling terminal,
// taken for this program alone, set raw with the chosen line, and put back
// exactly as it was found when it is closed. Every wait here also ends on a
// stop signal (send_signals.h), and throws away what the kit sends back.
// One implementation per host: serial_port_posix.cpp, serial_port_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "send/line_settings.h"

enum class PortProblem : std::uint8_t {
  None,
  NoSuchPort,
  NotSerial,
  PermissionDenied,  // detail: the group that owns the port, when known
  Busy,
  UnsupportedRate,   // the port refused the rate
  UnsupportedFrame,  // detail: what it refused (the frame or the flow control)
  Unavailable,       // any other reason it cannot be opened; detail: the host's words
  LineLost,          // detail: the host's words
};

struct PortOutcome {
  PortProblem problem = PortProblem::None;
  std::string detail;
};

PortOutcome OpenSerialPort(const std::string& name, const LineSettings& line);
// Puts the port back as it was found and closes it; safe to call again.
void CloseSerialPort();

// Hands the port what it takes now without waiting: the count taken (0 when
// it takes nothing more for now), or -1 when the line is lost.
std::ptrdiff_t WriteToPort(const char* bytes, std::size_t count, PortOutcome& outcome);

enum class PortEvent : std::uint8_t { Room, Time };
enum class PortWait : std::uint8_t { Ready, TimedOut, Stopped, LineLost };
// Room: until the port takes more, or `millis` pass. Time: `millis` pass.
// Stopped: a stop signal came; LineLost: the line dropped.
PortWait AwaitPort(PortEvent event, int millis, PortOutcome& outcome);

// The bytes handed to the port that have not left it yet.
std::size_t PortQueuedBytes();
// Waits for the last bytes in the port's hardware; false when the line is
// lost. Call only once PortQueuedBytes() is 0: it may not be stopped.
bool FinishPortOutput(PortOutcome& outcome);
// Throws away what is still queued (a send that is stopped).
void DropPortOutput();
