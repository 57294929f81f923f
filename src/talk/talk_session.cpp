#include "talk/talk_session.h"

#include <array>

#include "console/stop/signal_owner.h"
#include "serial/port_reader.h"
#include "serial/serial_port.h"
#include "talk/kit_display.h"
#include "talk/kit_log.h"
#include "talk/talk_console.h"

namespace {

// How often a port that is gone is looked for.
constexpr int ReopenMillis = 200;
// How long the port may take to accept what was typed.
constexpr int TypedMillis = 2000;

enum class Going : std::uint8_t { On, Left, PortGone, Stopped };

struct Session {
  const TalkRequest& request;
  KitLog log;
};

std::string ConnectedText(const TalkRequest& request) {
  return "Connected to " + request.port + ", " + std::to_string(request.line.baud) + " " +
         FrameText(request.line) + "; Ctrl-] leaves\r\n";
}

void ShowFromKit(Session& session, std::string_view bytes) {
  session.log.Append(bytes);
  ShowOnConsole(session.request.raw ? std::string(bytes) : ShowableKitText(bytes));
}

// Everything typed goes out, or the port is gone.
bool SendTyped(std::string_view bytes) {
  PortOutcome outcome;
  while (!bytes.empty()) {
    const std::ptrdiff_t taken = WriteToPort(bytes.data(), bytes.size(), outcome);
    if (taken < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(taken));
    if (!bytes.empty() && AwaitPort(PortEvent::Room, TypedMillis, outcome) == PortWait::LineLost)
      return false;
  }
  return true;
}

Going TakeKeys(const TalkRequest& request, bool portOpen) {
  std::array<char, 256> typed{};
  const std::size_t count = ReadTypedBytes(typed.data(), typed.size());
  bool left = false;
  const std::string forKit = TypedForKit({typed.data(), count}, request.enter, left);
  if (portOpen && !SendTyped(forKit)) return Going::PortGone;
  return left ? Going::Left : Going::On;
}

Going TakeKitBytes(Session& session) {
  std::array<char, 4096> bytes{};
  PortOutcome outcome;
  // A port that hung up reads as nothing at all; the short wait lets the
  // read see the hang-up for what it is.
  const PortReadResult got = ReadFromPort(bytes.data(), bytes.size(), 1, outcome);
  if (got.status == PortRead::LineLost) return Going::PortGone;
  if (got.status == PortRead::Stopped) return Going::Stopped;
  ShowFromKit(session, {bytes.data(), got.count});
  return Going::On;
}

Going Converse(Session& session) {
  for (;;) {
    Going going = Going::On;
    switch (AwaitKitOrKeys(-1)) {
      case TalkWake::Kit:
        going = TakeKitBytes(session);
        break;
      case TalkWake::Keys:
        going = TakeKeys(session.request, true);
        break;
      case TalkWake::KeysEnded:
        return Going::Left;
      case TalkWake::Stopped:
        return Going::Stopped;
      case TalkWake::TimedOut:
        break;
    }
    if (going != Going::On) return going;
  }
}

// Until the port opens again under its name, or the user leaves.
Going AwaitPortBack(const TalkRequest& request) {
  CloseSerialPort();
  ShowOnConsole("\r\n" + request.port + " is gone; waiting for it (Ctrl-] leaves)\r\n");
  for (;;) {
    const TalkWake wake = AwaitKitOrKeys(ReopenMillis);
    if (wake == TalkWake::Stopped) return Going::Stopped;
    if (wake == TalkWake::KeysEnded) return Going::Left;
    if (wake == TalkWake::Keys && TakeKeys(request, false) == Going::Left) return Going::Left;
    if (OpenSerialPort(request.port, request.line).problem == PortProblem::None) {
      ShowOnConsole(ConnectedText(request));
      return Going::On;
    }
  }
}

Going Talk(Session& session) {
  // What the kit said while a send waited for its verdict comes first.
  ShowFromKit(session, TakeKeptPortInput());
  for (;;) {
    const Going going = Converse(session);
    if (going != Going::PortGone) return going;
    const Going back = AwaitPortBack(session.request);
    if (back != Going::On) return back;
  }
}

// The terminal raw and the stop signals the port's for the length of the
// talk; both given back however it ends.
Going TalkOnTheLine(Session& session) {
  const StopMeaningScope stops(StopMeaning::StopPort);
  OpenTalkConsole();
  const Going end = Talk(session);
  CloseTalkConsole();
  return end;
}

}  // namespace

TalkResult RunTalkSession(const TalkRequest& request) {
  Session session{request, {}};
  TalkResult result;
  if (!request.logPath.empty() && !session.log.Open(request.logPath)) {
    result.end = TalkEnd::LogFailed;
    result.logProblem = session.log.Problem();
    return result;
  }
  if (!request.portOpen) result.port = OpenSerialPort(request.port, request.line);
  if (result.port.problem != PortProblem::None) {
    result.end = TalkEnd::PortFailed;
    return result;
  }
  ShowOnConsole(ConnectedText(request));
  const Going end = TalkOnTheLine(session);
  CloseSerialPort();
  ShowOnConsole("\r\n");
  result.end = end == Going::Stopped ? TalkEnd::Stopped : TalkEnd::Left;
  return result;
}
