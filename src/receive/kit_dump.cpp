#include "receive/kit_dump.h"

#include <array>
#include <chrono>
#include <string_view>

#include "console/stop/signal_owner.h"
#include "serial/port_reader.h"
#include "serial/port_typing.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ReadPiece = 4096;
// What the kit says before the dump text is typed (the end of a load, the
// prompt after a dump) is let pass until it has been quiet this long.
constexpr int QuietMillis = 100;

enum class Step : std::uint8_t { Going, Stopped, Lost };

Step StepOf(PortRead read) {
  if (read == PortRead::Stopped) return Step::Stopped;
  if (read == PortRead::LineLost) return Step::Lost;
  return Step::Going;
}

// The dump text typed as a person types it, once the kit is quiet; what
// came with the echoes of it is the start of the answer.
Step TypeDumpText(const DumpAsk& ask, DumpReader& reader, DumpOutcome& outcome) {
  Typist typist;
  typist.charDelay = ask.charDelay;
  typist.stopAsked = StopRequested;
  PortRead read = AwaitKitQuiet(typist, QuietMillis, ask.idleMillis, outcome.port);
  if (read == PortRead::Stopped || read == PortRead::LineLost) return StepOf(read);
  read = TypeAtKit(ask.typed, typist, outcome.port).end;
  const std::string answered = KeptPortInput();
  TakePortInput(answered.size());
  outcome.receivedBytes += answered.size();
  ReadDumpBytes(reader, answered);
  return StepOf(read);
}

DumpEnd EndOf(const DumpReader& reader) {
  if (reader.state == DumpState::Failed) return DumpEnd::BadLine;
  return reader.state == DumpState::Full ? DumpEnd::TooLarge : DumpEnd::Complete;
}

// The kit's answer: no limit on the wait for a dump started at the kit,
// the idle time once anything was typed or data came.
void ReadAnswer(const DumpAsk& ask, DumpReader& reader, DumpOutcome& outcome) {
  std::array<char, ReadPiece> piece{};
  for (;;) {
    // Worked out anew for each read: when listening, text that yields no data line leaves the wait
    // unlimited, and the first data line starts the idle limit.
    const bool timed = !ask.typed.empty() || reader.dataLines > 0;
    const PortReadResult read =
        ReadFromPort(piece.data(), piece.size(), timed ? ask.idleMillis : -1, outcome.port);
    if (read.status == PortRead::Bytes) {
      outcome.receivedBytes += read.count;
      ReadDumpBytes(reader, std::string_view(piece.data(), read.count));
      if (reader.state == DumpState::Reading) continue;
      outcome.end = EndOf(reader);
      return;
    }
    if (read.status == PortRead::TimedOut) {
      // Comes before the state is judged, so that a failure found while finishing is reported as
      // BadLine rather than as NoAnswer.
      FinishDump(reader);
      outcome.end =
          reader.dataLines > 0 || reader.state != DumpState::Reading ? EndOf(reader) : DumpEnd::NoAnswer;
      return;
    }
    outcome.end = read.status == PortRead::Stopped ? DumpEnd::Interrupted : DumpEnd::LineLost;
    return;
  }
}

}  // namespace

// The body runs before the member `stops` is destroyed, so the port is closed while the stop
// signals still have their port meaning.
KitPortSession::~KitPortSession() { CloseSerialPort(); }

DumpOutcome ReadKitDump(const DumpAsk& ask, DumpReader& reader) {
  DumpOutcome outcome;
  Step step = Step::Going;
  if (!ask.typed.empty()) step = TypeDumpText(ask, reader, outcome);
  if (step == Step::Going && reader.state != DumpState::Reading) {
    outcome.end = EndOf(reader);
  } else if (step == Step::Going) {
    ReadAnswer(ask, reader, outcome);
  } else {
    outcome.end = step == Step::Stopped ? DumpEnd::Interrupted : DumpEnd::LineLost;
  }
  return outcome;
}
