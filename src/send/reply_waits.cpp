// The waits for the kit's replies, over the kept input of port_reader.h.
#include "send/reply_waits.h"

#include <algorithm>
#include <chrono>

#include "profile/text_escapes.h"
#include "serial/port_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait on the port before looking for a stop (on the screen,
// Ctrl-C comes as a key, not as a signal).
constexpr int SliceMillis = 50;
// The kit is quiet when it has sent nothing this long; what it says after
// its verdict or to the go text is read on for this long at most.
constexpr int QuietMillis = 100;
constexpr int ReadOnMillis = 1000;
// How much of what came before the bytes went out is looked at for the failure text.
constexpr std::size_t HeardBound = 1024;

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

// Reads on, taking nothing, until the kit is quiet or `longest` has passed.
ReplyStep ReadOnUntilQuiet(KitTalk& talk, int longest) {
  const Deadline deadline(longest);
  Deadline quiet(QuietMillis);
  while (true) {
    if (talk.stopAsked()) return ReplyStep::Stopped;
    const PortRead read = ReadOnPort(std::min(deadline.Slice(), quiet.Slice()), talk.outcome);
    if (read == PortRead::Bytes) quiet = Deadline(QuietMillis);
    if (quiet.Passed() || deadline.Passed()) return ReplyStep::Going;
    if (read != PortRead::Bytes && read != PortRead::TimedOut) return StepOf(read);
  }
}

std::string Shown(std::string_view line) { return std::string(KitLinePrefix) + EscapedText(line); }

// The complete lines of `text`, blank ones left out; `through` is set to
// the end of the last one. An unfinished line (a prompt) is not one.
std::vector<std::string> CompleteLines(std::string_view text, std::size_t& through) {
  std::vector<std::string> lines;
  through = 0;
  for (std::size_t end = text.find_first_of("\r\n"); end != std::string_view::npos;
       end = text.find_first_of("\r\n", through)) {
    if (end > through) lines.push_back(Shown(text.substr(through, end - through)));
    through = end + 1;
  }
  return lines;
}

// The kit's lines from the verdict at `at` of `seen` until it is quiet. A
// kit that echoes puts its verdict right after the echo of the file's
// closing "$": the line starts after it.
ReplyStep TakeVerdictLines(KitTalk& talk, const std::string& seen, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && !IsLineEnd(seen[start - 1]) && seen[start - 1] != '$') --start;
  const ReplyStep step = ReadOnUntilQuiet(talk, ReadOnMillis);
  const std::string taken = seen.substr(start);
  const std::string text = taken + KeptPortInput();
  std::size_t through = 0;
  std::vector<std::string> lines = CompleteLines(text, through);
  if (through <= at - start) {
    // The verdict's line never ended: it is all there is.
    lines.assign(1, Shown(text.substr(0, text.find_first_of("\r\n"))));
    through = text.size();
  }
  TakePortInput(through > taken.size() ? through - taken.size() : 0);
  talk.kitLine = lines.front();
  talk.kitLines.assign(lines.begin() + 1, lines.end());
  return step;
}

bool HeardFailure(const KitTalk& talk) {
  const std::string& failure = talk.replies.failure;
  return !failure.empty() && talk.heard.find(failure) != std::string::npos;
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

ReplyStep SetAsideBeforeByte(KitTalk& talk) {
  // The LF of a CR echoed as CR LF may be the echo of an LF sent next.
  if (talk.lineFeedMayFollow) return ReplyStep::Going;
  std::string arrived;
  const PortRead read = SetAsideArrivedInput(arrived, talk.outcome);
  if (read != PortRead::Bytes) return StepOf(read);
  if (arrived.empty()) return ReplyStep::Going;
  talk.heard += arrived;
  if (!HeardFailure(talk)) {
    if (talk.heard.size() > HeardBound) talk.heard.erase(0, talk.heard.size() - HeardBound);
    return ReplyStep::Going;
  }
  const std::string heard = std::move(talk.heard);
  talk.heard.clear();
  const ReplyStep step = TakeVerdictLines(talk, heard, heard.find(talk.replies.failure));
  if (step != ReplyStep::Going) return step;
  return Refuse(talk, talk.kitLine);
}

ReplyStep TypeText(KitTalk& talk, std::string_view text, std::string_view what) {
  if (talk.replies.pace != PaceBy::Echo) {
    talk.typist.stopAsked = talk.stopAsked;
    return StepOf(TypeAtKit(text, talk.typist, talk.outcome).end);
  }
  for (std::size_t index = 0; index < text.size(); ++index) {
    ReplyStep step = SetAsideBeforeByte(talk);
    if (step == ReplyStep::Going) step = WriteText(talk, text.substr(index, 1));
    if (step == ReplyStep::Going)
      step = AwaitEcho(talk, text[index], std::string(what) + ", column " + std::to_string(index + 1));
    if (step != ReplyStep::Going) return step;
  }
  return ReplyStep::Going;
}

ReplyStep TypeGoText(KitTalk& talk) {
  const KitReplies& replies = talk.replies;
  Typist& typist = talk.typist;
  typist.stopAsked = talk.stopAsked;
  talk.lineFeedMayFollow = false;
  PortRead read = AwaitKitQuiet(typist, QuietMillis, replies.replyTimeout, talk.outcome);
  if (read == PortRead::Stopped || read == PortRead::LineLost) return StepOf(read);
  const TypedText typed = TypeAtKit(replies.go, typist, talk.outcome);
  if (typed.end != PortRead::Bytes) return StepOf(typed.end);
  // The answer: its first byte within the reply timeout, then until the kit is quiet.
  const Deadline deadline(replies.replyTimeout);
  bool answered = false;
  bool lineFeedOfCr = typed.echoed > 0 && replies.go.ends_with('\r');
  while (!answered) {
    if (talk.stopAsked()) return ReplyStep::Stopped;
    read = ReadOnPort(deadline.Slice(), talk.outcome);
    if (read != PortRead::Bytes && read != PortRead::TimedOut) return StepOf(read);
    // A CR echoed as CR LF: its LF is the echo's, not an answer.
    const std::string kept = KeptPortInput();
    if (lineFeedOfCr && !kept.empty()) {
      lineFeedOfCr = false;
      if (kept.front() == '\n') TakePortInput(1);
      continue;
    }
    answered = !kept.empty();
    if (!answered && deadline.Passed()) break;
  }
  if (!answered && typed.echoed == 0)
    return Refuse(talk, "the kit did not take the go text '" + EscapedText(replies.go) +
                            "': no echo and no answer " + Within(talk));
  if (!answered) {
    talk.remark = "the kit answered nothing to the go text '" + EscapedText(replies.go) + "' " + Within(talk);
    return ReplyStep::Going;
  }
  const ReplyStep step = ReadOnUntilQuiet(talk, replies.replyTimeout);
  if (talk.answerForSession) return step;
  std::size_t through = 0;
  for (std::string& line : CompleteLines(KeptPortInput(), through)) talk.goAnswer.push_back(std::move(line));
  TakePortInput(through);
  return step;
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
      const ReplyStep lines = TakeVerdictLines(talk, seen, seen.size() - words->size());
      if (lines != ReplyStep::Going) return lines;
      if (words == &replies.failure) return Refuse(talk, talk.kitLine);
      talk.judgedGood = true;
      return ReplyStep::Going;
    }
  }
}
