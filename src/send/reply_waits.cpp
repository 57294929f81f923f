// The waits for the kit's replies, over the kept input of port_reader.h.
#include "send/reply_waits.h"

#include <algorithm>
#include <chrono>

#include "serial/port_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait on the port before looking for a stop (on the screen,
// Ctrl-C comes as a key, not as a signal).
constexpr int SliceMillis = 50;

struct Deadline {
  explicit Deadline(int millis) : end(Clock::now() + std::chrono::milliseconds(millis)) {}
  int Slice() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, SliceMillis));
  }
  bool Passed() const { return Clock::now() >= end; }
  Clock::time_point end;
};

std::string Within(const KitTalk& talk) {
  return "within " + std::to_string(talk.replies.replyTimeout) + " ms";
}

ReplyStep StepOf(PortRead read) {
  switch (read) {
    case PortRead::Stopped:
      return ReplyStep::Stopped;
    case PortRead::LineLost:
      return ReplyStep::Lost;
    default:
      return ReplyStep::Going;
  }
}

ReplyStep Refuse(KitTalk& talk, std::string why) {
  talk.refusal = std::move(why);
  return ReplyStep::Refused;
}

// The next byte by `deadline`: Going with a byte, Refused when none came.
ReplyStep NextByte(KitTalk& talk, char& byte, const Deadline& deadline) {
  while (true) {
    if (talk.stopAsked()) return ReplyStep::Stopped;
    const PortRead read = ReadPortByte(byte, deadline.Slice(), talk.outcome);
    if (read == PortRead::Bytes) return ReplyStep::Going;
    if (read != PortRead::TimedOut) return StepOf(read);
    if (deadline.Passed()) return ReplyStep::Refused;
  }
}

// `text` in what the kit sends by `deadline`; Refused when it did not come.
ReplyStep AwaitText(KitTalk& talk, std::string_view text, const Deadline& deadline) {
  while (true) {
    if (talk.stopAsked()) return ReplyStep::Stopped;
    const PortRead read = AwaitPortText(text, deadline.Slice(), talk.outcome);
    if (read == PortRead::Bytes) return ReplyStep::Going;
    if (read != PortRead::TimedOut) return StepOf(read);
    if (deadline.Passed()) return ReplyStep::Refused;
  }
}

bool IsLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

// The kit's line around the verdict at `at` of `seen`, the rest of it read
// on for as long as it takes to end. A kit that echoes puts its verdict
// right after the echo of the file's closing "$": the line starts after it.
std::string VerdictLine(KitTalk& talk, std::string seen, std::size_t at, const Deadline& deadline) {
  std::size_t start = at;
  while (start > 0 && !IsLineEnd(seen[start - 1]) && seen[start - 1] != '$') --start;
  std::string line = seen.substr(start);
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) return line.substr(0, end);
  char byte = 0;
  while (NextByte(talk, byte, deadline) == ReplyStep::Going && !IsLineEnd(byte)) line += byte;
  return line;
}

}  // namespace

ReplyStep WriteText(KitTalk& talk, std::string_view text) {
  while (!text.empty()) {
    if (talk.stopAsked()) return ReplyStep::Stopped;
    const std::ptrdiff_t taken = WriteToPort(text.data(), text.size(), talk.outcome);
    if (taken < 0) return ReplyStep::Lost;
    text.remove_prefix(static_cast<std::size_t>(taken));
    if (taken > 0) continue;
    const PortWait wait = AwaitPort(PortEvent::Room, SliceMillis, talk.outcome);
    if (wait == PortWait::Stopped) return ReplyStep::Stopped;
    if (wait == PortWait::LineLost) return ReplyStep::Lost;
  }
  return ReplyStep::Going;
}

ReplyStep AwaitEcho(KitTalk& talk, char sent, const std::string& place) {
  const Deadline deadline(talk.replies.replyTimeout);
  while (true) {
    char echoed = 0;
    const ReplyStep step = NextByte(talk, echoed, deadline);
    if (step == ReplyStep::Refused) return Refuse(talk, place + ": no echo " + Within(talk));
    if (step != ReplyStep::Going) return step;
    // A CR echoed as CR LF: its LF stands for the echo of an LF sent next.
    const bool lineFeedOfCr = talk.lineFeedMayFollow && echoed == '\n';
    talk.lineFeedMayFollow = false;
    if (lineFeedOfCr && sent != '\n') continue;
    if (echoed != sent)
      return Refuse(talk, place + ": sent " + QuotedByte(sent) + ", the kit echoed " + QuotedByte(echoed));
    talk.lineFeedMayFollow = sent == '\r';
    return ReplyStep::Going;
  }
}

ReplyStep AwaitPrompt(KitTalk& talk, std::uint64_t line) {
  const ReplyStep step = AwaitText(talk, talk.replies.prompt, Deadline(talk.replies.replyTimeout));
  if (step != ReplyStep::Refused) return step;
  return Refuse(talk, "line " + std::to_string(line) + ": no prompt " + Within(talk));
}

ReplyStep TypeText(KitTalk& talk, std::string_view text, std::string_view what) {
  if (talk.replies.pace != PaceBy::Echo) return WriteText(talk, text);
  for (std::size_t index = 0; index < text.size(); ++index) {
    ReplyStep step = WriteText(talk, text.substr(index, 1));
    if (step == ReplyStep::Going)
      step = AwaitEcho(talk, text[index], std::string(what) + ", column " + std::to_string(index + 1));
    if (step != ReplyStep::Going) return step;
  }
  return ReplyStep::Going;
}

ReplyStep AwaitReady(KitTalk& talk) {
  if (talk.replies.ready.empty()) return ReplyStep::Going;
  const ReplyStep step = AwaitText(talk, talk.replies.ready, Deadline(talk.replies.replyTimeout));
  talk.lineFeedMayFollow = false;
  if (step != ReplyStep::Refused) return step;
  return Refuse(talk, "the kit was not ready " + Within(talk) + " of the load command");
}

ReplyStep AwaitVerdict(KitTalk& talk) {
  const KitReplies& replies = talk.replies;
  const Deadline deadline(replies.replyTimeout);
  std::string seen;
  while (true) {
    char byte = 0;
    const ReplyStep step = NextByte(talk, byte, deadline);
    if (step == ReplyStep::Refused) return Refuse(talk, "no answer from the kit " + Within(talk));
    if (step != ReplyStep::Going) return step;
    seen += byte;
    for (const std::string* words : {&replies.failure, &replies.success}) {
      if (words->empty() || !seen.ends_with(*words)) continue;
      talk.kitLine = "KIT: " + VerdictLine(talk, seen, seen.size() - words->size(), deadline);
      if (words == &replies.failure) return Refuse(talk, talk.kitLine);
      return ReplyStep::Going;
    }
  }
}
