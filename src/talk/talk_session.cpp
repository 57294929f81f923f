#include "talk/talk_session.h"

#include <array>

#include "console/stop/signal_owner.h"
#include "console/visible_text.h"
#include "serial/port_reader.h"
#include "serial/serial_port.h"
#include "talk/kit_display.h"
#include "talk/kit_log.h"
#include "talk/talk_console.h"
#include "talk/talk_writes.h"

namespace {

// How often a port that is gone is looked for.
constexpr int ReopenMillis = 200;
// How long the port may take to accept what was typed.
constexpr int TypedMillis = 2000;

enum class Going : std::uint8_t { On, Left, PortGone, Stopped };

struct Session {
  const TalkRequest& request;
  KitLog log;
  bool portOpen = true;
  bool hexView = false;
  bool hexLineDue = false;  // the view changed: its first bytes begin a new line
  int hexColumn = 0;
  std::size_t unshown = 0;  // what a wait for the console's room, cut short, did not show
};

std::string ConnectedText(const TalkRequest& request) {
  return "Connected to " + VisibleText(request.port) + ", " + std::to_string(request.line.baud) + " " +
         FrameText(request.line) + "; Ctrl-] leaves; Ctrl-\\ hex view on/off\r\n";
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

Going TakeKeys(Session& session) {
  std::array<char, 256> typed{};
  const std::size_t count = ReadTypedBytes(typed.data(), typed.size());
  const TypedKeys keys = TypedForKit({typed.data(), count}, session.request.enter);
  if (keys.hexViewToggles % 2 != 0) {
    session.hexView = !session.hexView;
    session.hexLineDue = true;
    session.hexColumn = 0;
  }
  if (session.portOpen && !SendTyped(keys.forKit)) return Going::PortGone;
  return keys.left ? Going::Left : Going::On;
}

// What a write that waits for room does with the keys meanwhile: a port
// gone is for the next read to find.
KeysWhileWaiting KeysOf(Session& session) {
  return [&session] { return TakeKeys(session) == Going::Left; };
}

Going GoingAfter(WriteEnd end) {
  if (end == WriteEnd::Left) return Going::Left;
  return end == WriteEnd::Stopped ? Going::Stopped : Going::On;
}

// A console that fails takes nothing more; the session goes on, for the
// log and the kit.
Going Show(Session& session, std::string_view text) {
  if (session.unshown > 0) return Going::On;
  const WriteOutcome outcome = WriteAllWaiting(-1, text, KeysOf(session));
  if (outcome.end == WriteEnd::Left || outcome.end == WriteEnd::Stopped) session.unshown = outcome.unwritten;
  return GoingAfter(outcome.end);
}

std::string ShownOfKit(Session& session, std::string_view bytes) {
  if (!session.hexView) return session.request.raw ? std::string(bytes) : ShowableKitText(bytes);
  std::string shown = session.hexLineDue ? "\r\n" : "";
  session.hexLineDue = false;
  return shown + HexViewText(bytes, session.hexColumn);
}

Going ShowFromKit(Session& session, std::string_view bytes) {
  if (bytes.empty()) return Going::On;
  const Going logged = GoingAfter(session.log.Append(bytes, KeysOf(session)));
  if (logged != Going::On) return logged;
  if (session.hexLineDue && !session.hexView) {
    session.hexLineDue = false;
    if (const Going going = Show(session, "\r\n"); going != Going::On) return going;
  }
  return Show(session, ShownOfKit(session, bytes));
}

Going TakeKitBytes(Session& session) {
  std::array<char, 4096> bytes{};
  PortOutcome outcome;
  // A port that hung up reads as nothing at all; the short wait lets the
  // read see the hang-up for what it is.
  const PortReadResult got = ReadFromPort(bytes.data(), bytes.size(), 1, outcome);
  if (got.status == PortRead::LineLost) return Going::PortGone;
  if (got.status == PortRead::Stopped) return Going::Stopped;
  return ShowFromKit(session, {bytes.data(), got.count});
}

Going Converse(Session& session) {
  for (;;) {
    Going going = Going::On;
    switch (AwaitKitOrKeys(-1)) {
      case TalkWake::Kit:
        going = TakeKitBytes(session);
        break;
      case TalkWake::Keys:
        going = TakeKeys(session);
        break;
      case TalkWake::KeysEnded:
        return Going::Left;
      case TalkWake::Stopped:
        return Going::Stopped;
      case TalkWake::TimedOut:
      case TalkWake::Room:
        break;
    }
    if (going != Going::On) return going;
  }
}

// Until the port opens again under its name, or the user leaves.
Going AwaitPortBack(Session& session) {
  const TalkRequest& request = session.request;
  CloseSerialPort();
  session.portOpen = false;
  const Going said =
      Show(session, "\r\n" + VisibleText(request.port) + " is gone; waiting for it (Ctrl-] leaves)\r\n");
  if (said != Going::On) return said;
  for (;;) {
    const TalkWake wake = AwaitKitOrKeys(ReopenMillis);
    if (wake == TalkWake::Stopped) return Going::Stopped;
    if (wake == TalkWake::KeysEnded) return Going::Left;
    if (wake == TalkWake::Keys && TakeKeys(session) == Going::Left) return Going::Left;
    if (OpenSerialPort(request.port, request.line).problem == PortProblem::None) {
      session.portOpen = true;
      return Show(session, ConnectedText(request));
    }
  }
}

Going Talk(Session& session) {
  // What the kit said while a send waited for its verdict comes first.
  if (const Going kept = ShowFromKit(session, TakeKeptPortInput()); kept != Going::On) return kept;
  for (;;) {
    const Going going = Converse(session);
    if (going != Going::PortGone) return going;
    const Going back = AwaitPortBack(session);
    if (back != Going::On) return back;
  }
}

// The terminal raw and the stop signals the port's for the length of the
// talk; both given back however it ends. The line that says so comes only
// once the keys are raw: a key typed as soon as it shows is the kit's, and
// Enter a CR.
Going TalkOnTheLine(Session& session) {
  const StopMeaningScope stops(StopMeaning::StopPort);
  OpenTalkConsole();
  Going end = Show(session, ConnectedText(session.request));
  if (end == Going::On) end = Talk(session);
  CloseTalkConsole();
  return end;
}

// After the session, with the terminal as it was: what waits for room cut
// short, said once each.
void SayWhatWasNotShown(Session& session) {
  if (session.unshown == 0) WriteSomeToConsole("\r\n");
  if (session.unshown > 0)
    SayWithoutWaiting("hex2kit: standard output took no more: " + std::to_string(session.unshown) +
                      " bytes from the kit were not shown\n");
  session.log.SayWhatWasNotWritten();
}

}  // namespace

TalkResult RunTalkSession(const TalkRequest& request) {
  Session session{request, {}};
  TalkResult result;
  if (!request.logPath.empty() && !session.log.Open(request.logPath, request.timestamps)) {
    result.end = TalkEnd::LogFailed;
    result.logProblem = session.log.Problem();
    return result;
  }
  if (!request.portOpen) result.port = OpenSerialPort(request.port, request.line);
  if (result.port.problem != PortProblem::None) {
    result.end = TalkEnd::PortFailed;
    return result;
  }
  const Going end = TalkOnTheLine(session);
  CloseSerialPort();
  SayWhatWasNotShown(session);
  result.end = end == Going::Stopped ? TalkEnd::Stopped : TalkEnd::Left;
  return result;
}
