// The serial port in a browser: the port the page's user chose in the
// browser's own picker, reached through `Module.kitPort` (web/kit_port.js),
// whose reads, writes and waits are promises this code awaits (Asyncify).
// Where the host gives no such object (node, or a browser without Web
// Serial), no port can be opened. A stop asked for on the page ends a wait
// as a break does on the other hosts.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "serial/serial_port.h"

namespace {

// The outcome codes kit_port.js gives for an open; 0 is done, 1 no such
// port object.
constexpr int NotChosen = 2;
constexpr int Refused = 3;
constexpr int FrameRefused = 4;

bool PortOpen = false;

}  // namespace

// clang-format off
EM_JS(int, web_port_present, (), { return Module.kitPort ? 1 : 0; });
EM_ASYNC_JS(int, web_port_open, (int baud, int dataBits, int parity, int stopBits, int rtsCts), {
  return await Module.kitPort.open({baudRate: baud, dataBits: dataBits,
                                    parity: parity === 69 ? "even" : parity === 79 ? "odd" : "none",
                                    stopBits: stopBits, flowControl: rtsCts ? "hardware" : "none"});
});
EM_JS(void, web_port_close, (), { if (Module.kitPort) Module.kitPort.close(); });
EM_JS(void, web_port_detail, (char* buffer, int capacity), {
  stringToUTF8(Module.kitPort && Module.kitPort.detail ? Module.kitPort.detail : "", buffer, capacity);
});
EM_ASYNC_JS(int, web_port_write, (const char* bytes, int count), {
  return await Module.kitPort.write(HEAPU8.slice(bytes, bytes + count));
});
EM_ASYNC_JS(int, web_port_read, (char* buffer, int capacity, int millis), {
  const got = await Module.kitPort.read(capacity, millis);
  if (typeof got === "number") return got;
  HEAPU8.set(got, buffer);
  return got.length;
});
EM_ASYNC_JS(int, web_port_wait, (int millis), { return await Module.kitPort.pause(millis); });
EM_ASYNC_JS(int, web_port_finish, (), { return await Module.kitPort.drain(); });
EM_JS(void, web_port_drop_input, (), { Module.kitPort.dropInput(); });
// clang-format on

namespace {

// The reads' and waits' codes below 0, as kit_port.js gives them.
constexpr int Stopped = -1;
constexpr int TimedOut = -2;
constexpr int Lost = -3;

std::string PortDetail() {
  char detail[512] = {};
  web_port_detail(detail, sizeof detail);
  return detail;
}

PortOutcome LostLine() { return {PortProblem::LineLost, PortDetail()}; }

}  // namespace

PortOutcome PreparePort(const std::string&, const LineSettings& line) {
  // Asked first, and without a wait: where there is no port object, the
  // module may have been built without the waits (node's command line).
  if (web_port_present() == 0) return {PortProblem::Unavailable, "this host has no Web Serial"};
  const int result = web_port_open(line.baud, line.dataBits, line.parity, line.stopBits,
                                   line.flow == FlowControl::RtsCts ? 1 : 0);
  switch (result) {
    case 0:
      PortOpen = true;
      return {};
    case NotChosen:
      return {PortProblem::NoSuchPort, "no port chosen: connect first"};
    case Refused:
      return {PortProblem::Busy, PortDetail()};
    case FrameRefused:
      return {PortProblem::UnsupportedFrame, PortDetail()};
    default:
      return {PortProblem::Unavailable, PortDetail()};
  }
}

void CloseSerialPort() {
  if (!PortOpen) return;
  PortOpen = false;
  web_port_close();
}

std::ptrdiff_t WriteToPort(const char* bytes, std::size_t count, PortOutcome& outcome) {
  const int taken = web_port_write(bytes, static_cast<int>(count));
  if (taken >= 0) return taken;
  outcome = LostLine();
  return -1;
}

PortWait AwaitPort(PortEvent event, int millis, PortOutcome& outcome) {
  // Each write is taken whole once its promise ends: there is always room.
  const int result = web_port_wait(event == PortEvent::Room ? 0 : millis);
  if (result == Stopped) return PortWait::Stopped;
  if (result == Lost) {
    outcome = LostLine();
    return PortWait::LineLost;
  }
  return PortWait::Ready;
}

PortReadResult ReadFromPort(char* buffer, std::size_t capacity, int millis, PortOutcome& outcome) {
  const int got = web_port_read(buffer, static_cast<int>(capacity), millis);
  if (got == Stopped) return {PortRead::Stopped, 0};
  if (got == TimedOut) return {PortRead::TimedOut, 0};
  if (got < 0) {
    outcome = LostLine();
    return {PortRead::LineLost, 0};
  }
  return {got == 0 ? PortRead::TimedOut : PortRead::Bytes, static_cast<std::size_t>(got)};
}

std::size_t PortQueuedBytes() { return 0; }

bool FinishPortOutput(PortOutcome& outcome) {
  if (web_port_finish() >= 0) return true;
  outcome = LostLine();
  return false;
}

void DropPortOutput() {}

void DropPortInput() {
  if (PortOpen) web_port_drop_input();
}

// No host handle: a page's terminal is the page's own (web/terminal.js).
std::intptr_t PortHostHandle() { return -1; }
