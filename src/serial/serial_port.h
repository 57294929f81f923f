// The serial port to a kit: the host's side of it. One port is open at a
// time.
//
//   OpenSerialPort / CloseSerialPort   take the port, put it back
//   WriteToPort, AwaitPort             bytes out as the port takes them
//   ReadFromPort                       bytes in as the kit sends them
//   PortQueuedBytes, FinishPortOutput, DropPortOutput, DropPortInput
//
// The port is opened without becoming the controlling terminal, taken for
// this program alone, set raw with the chosen line (the settings read back,
// since a driver may keep some without a word), and put back exactly as it
// was found when it is closed, and on every other way out (it is on the
// put-back list while open). Nothing is translated either way. Every wait
// here ends at once on a break or a stop signal (console/stop/
// signal_owner.h); a user of the port holds a StopPort scope, so that
// SIGTERM and SIGHUP stop the wait too and the signal that came is kept.
// What the kit sends is kept by the port until it is read: no wait for
// room or time takes it. A wait for text over the reads is in
// port_reader.h. One implementation per host: serial_port_posix.cpp,
// serial_port_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "serial/line_settings.h"

enum class PortProblem : std::uint8_t {
  None,
  NoSuchPort,  // detail: the USB serial ports there are now, when that helps
  NotSerial,
  PermissionDenied,  // detail: why, and the fix, when known
  Busy,              // detail: the programs that hold it, when known
  UnsupportedRate,   // the port refused the rate
  UnsupportedFrame,  // detail: what it refused (the frame or the flow control)
  Unavailable,       // any other reason it cannot be opened; detail: the host's words
  LineLost,          // detail: the host's words
};

struct PortOutcome {
  PortProblem problem = PortProblem::None;
  std::string detail;
};

// Whatever the kit sent before the open is dropped.
PortOutcome OpenSerialPort(const std::string& name, const LineSettings& line);
// Puts the port back as it was found and closes it; safe to call again.
void CloseSerialPort();
// A number for each open, so that what was kept of one port's input is not
// taken for the next one's.
std::uint64_t PortOpening();

// Hands the port what it takes now without waiting: the count taken (0 when
// it takes nothing more for now), or -1 when the line is lost.
std::ptrdiff_t WriteToPort(const char* bytes, std::size_t count, PortOutcome& outcome);

enum class PortEvent : std::uint8_t { Room, Time };
enum class PortWait : std::uint8_t { Ready, TimedOut, Stopped, LineLost };
// Room: until the port takes more, or `millis` pass. Time: `millis` pass.
// Stopped: a stop signal came; LineLost: the line dropped.
PortWait AwaitPort(PortEvent event, int millis, PortOutcome& outcome);

enum class PortRead : std::uint8_t { Bytes, TimedOut, Stopped, LineLost };
struct PortReadResult {
  PortRead status;
  std::size_t count;  // the bytes put in the buffer; more than 0 only with Bytes
};
// Waits up to `millis` (0: no wait, -1: no limit) for bytes from the kit;
// woken at once by a break or stop signal. Bytes: what has come, at most
// `capacity` of it, as soon as there is any (what is more stays for the
// next read). TimedOut: nothing came in time. Stopped: a break or stop
// signal, looked at before anything is read. LineLost: the line dropped
// (`outcome` says how).
PortReadResult ReadFromPort(char* buffer, std::size_t capacity, int millis, PortOutcome& outcome);

// The bytes handed to the port that have not left it yet.
std::size_t PortQueuedBytes();
// Waits for the last bytes in the port's hardware; false when the line is
// lost. Call only once PortQueuedBytes() is 0: it may not be stopped.
bool FinishPortOutput(PortOutcome& outcome);
// Throws away what is still queued (a send that is stopped).
void DropPortOutput();
// Throws away what the kit has sent and no read has taken.
void DropPortInput();

// The open port's host handle, for a wait that watches it beside other
// input (a terminal session watches the keys too): the file descriptor on
// POSIX, the HANDLE on Windows; -1 when no port is open.
std::intptr_t PortHostHandle();

// The host's side of OpenSerialPort, which serial_port.cpp shares between the
// hosts: opens the port by its name, takes it for this program alone and
// sets the line; what it did is undone by CloseSerialPort on a failure.
PortOutcome PreparePort(const std::string& name, const LineSettings& line);
