#include "receive/kit_dump.h"

#include <array>
#include <chrono>
#include <string_view>

#include "console/stop/signal_owner.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t ReadPiece = 4096;
// What the kit says before the dump text is typed (the end of a load, the
// prompt after a dump) is let pass until it has been quiet this long.
constexpr int QuietMillis = 100;
constexpr int RoomWaitMillis = 50;

enum class Step : std::uint8_t { Going, Stopped, Lost };

Step StepOf(PortWait wait) {
  if (wait == PortWait::Stopped) return Step::Stopped;
  if (wait == PortWait::LineLost) return Step::Lost;
  return Step::Going;
}

Step StepOf(PortRead read) {
  if (read == PortRead::Stopped) return Step::Stopped;
  if (read == PortRead::LineLost) return Step::Lost;
  return Step::Going;
}

Step AwaitQuiet(int longest, PortOutcome& outcome) {
  std::array<char, ReadPiece> piece{};
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(longest);
  for (;;) {
    const PortReadResult read = ReadFromPort(piece.data(), piece.size(), QuietMillis, outcome);
    if (read.status != PortRead::Bytes || Clock::now() >= end) return StepOf(read.status);
  }
}

Step Type(const DumpAsk& ask, PortOutcome& outcome) {
  std::string_view rest = ask.typed;
  while (!rest.empty()) {
    if (StopRequested()) return Step::Stopped;
    const std::size_t count = ask.charDelay > 0 ? 1 : rest.size();
    const std::ptrdiff_t taken = WriteToPort(rest.data(), count, outcome);
    if (taken < 0) return Step::Lost;
    rest.remove_prefix(static_cast<std::size_t>(taken));
    Step step = Step::Going;
    if (taken == 0)
      step = StepOf(AwaitPort(PortEvent::Room, RoomWaitMillis, outcome));
    else if (ask.charDelay > 0)
      step = StepOf(AwaitPort(PortEvent::Time, ask.charDelay, outcome));
    if (step != Step::Going) return step;
  }
  return Step::Going;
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

KitPortSession::~KitPortSession() { CloseSerialPort(); }

DumpOutcome ReadKitDump(const DumpAsk& ask, DumpReader& reader) {
  DumpOutcome outcome;
  Step step = Step::Going;
  if (!ask.typed.empty()) {
    step = AwaitQuiet(ask.idleMillis, outcome.port);
    if (step == Step::Going) step = Type(ask, outcome.port);
  }
  if (step == Step::Going) {
    ReadAnswer(ask, reader, outcome);
  } else {
    outcome.end = step == Step::Stopped ? DumpEnd::Interrupted : DumpEnd::LineLost;
  }
  return outcome;
}
