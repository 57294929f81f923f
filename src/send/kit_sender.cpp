// The send loop: pieces of the KIT file handed to the port as it takes
// them, a pause after each piece when pacing is asked for, a look for a
// stop between any two steps.
#include "send/kit_sender.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>

#include "console/stop/signal_owner.h"
#include "send/reply_waits.h"

namespace {

using Clock = std::chrono::steady_clock;

// Without pacing the file goes out in pieces as large as a port may take.
constexpr std::size_t WholePiece = 64 * 1024;
// The longest wait on the port before looking for a stop asked by the view.
constexpr int RoomWaitMillis = 50;
constexpr int DrainStepMillis = 2;

enum class Step : std::uint8_t { Going, Stopped, Lost, Unreadable, Refused };

// A byte handed to the port whose echo has not come yet, and where it is.
struct InFlight {
  char byte;
  std::uint64_t line;
  std::uint64_t column;
};

bool StopAsked(const struct Sending& sending);

struct Sending {
  Sending(const SendRequest& asked, std::FILE* kitFile)
      : request(asked),
        file(kitFile),
        talk(
            asked.replies, [this] { return StopAsked(*this); }, outcome) {
    talk.typist.charDelay = asked.pacing.charDelay;
    talk.answerForSession = asked.keepPortOpen;
  }
  Sending(const Sending&) = delete;
  Sending& operator=(const Sending&) = delete;
  const SendRequest& request;
  std::FILE* file;
  std::uint64_t totalBytes = 0;
  std::uint64_t sentLines = 0;
  std::uint64_t totalLines = 0;
  std::uint64_t sent = 0;
  Clock::time_point start = Clock::now();
  PortOutcome outcome;
  KitTalk talk;
  std::uint64_t line = 1;  // where the next byte of the file is
  std::uint64_t column = 1;
  std::deque<InFlight> inFlight;  // oldest first
};

struct KitFile {
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  std::uint64_t lines = 0;
};

// Lines end in LF; a last line without one counts too.
std::uint64_t CountLines(std::FILE* file) {
  std::array<char, WholePiece> buffer{};
  std::uint64_t lines = 0;
  char last = '\n';
  for (std::size_t count = 0; (count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
    lines += static_cast<std::uint64_t>(
        std::count(buffer.begin(), buffer.begin() + static_cast<long>(count), '\n'));
    last = buffer[count - 1];
  }
  std::rewind(file);
  return lines + (last == '\n' ? 0 : 1);
}

// The KIT file is read as it goes out, a piece at a time; its size and, for
// the progress, its lines are known first.
bool OpenKitFile(const std::string& path, bool countLines, KitFile& kit, std::string& problem) {
  kit.file = std::fopen(path.c_str(), "rb");
  if (kit.file == nullptr || std::fseek(kit.file, 0, SEEK_END) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  const long size = std::ftell(kit.file);
  std::rewind(kit.file);
  kit.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  if (countLines) kit.lines = CountLines(kit.file);
  return true;
}

SendProgress ProgressOf(const Sending& sending) {
  SendProgress progress;
  progress.port = sending.request.port;
  progress.sentBytes = sending.sent;
  progress.totalBytes = sending.totalBytes;
  progress.sentLines = sending.sentLines;
  progress.totalLines = sending.totalLines;
  progress.seconds = std::chrono::duration<double>(Clock::now() - sending.start).count();
  progress.verdict = sending.talk.kitLine;
  return progress;
}

void ShowProgress(const Sending& sending) {
  if (sending.request.view.show != nullptr) sending.request.view.show(ProgressOf(sending));
}

bool StopAsked(const Sending& sending) {
  const SendView& view = sending.request.view;
  return StopRequested() || (view.stopAsked != nullptr && view.stopAsked());
}

void TakeBytes(Sending& sending, std::string_view taken) {
  sending.sent += taken.size();
  if (sending.request.view.show == nullptr) return;
  sending.sentLines += static_cast<std::uint64_t>(std::count(taken.begin(), taken.end(), '\n'));
  // A last line without a line end is sent with the last byte.
  if (sending.sent >= sending.totalBytes) sending.sentLines = sending.totalLines;
  ShowProgress(sending);
}

Step StepOf(PortWait wait) {
  switch (wait) {
    case PortWait::Stopped:
      return Step::Stopped;
    case PortWait::LineLost:
      return Step::Lost;
    default:
      return Step::Going;
  }
}

// Hands `piece` to the port whole, as fast as it takes it.
Step WritePiece(Sending& sending, std::string_view piece) {
  while (!piece.empty()) {
    if (StopAsked(sending)) return Step::Stopped;
    const std::ptrdiff_t taken = WriteToPort(piece.data(), piece.size(), sending.outcome);
    if (taken < 0) return Step::Lost;
    if (taken > 0) {
      TakeBytes(sending, piece.substr(0, static_cast<std::size_t>(taken)));
      piece.remove_prefix(static_cast<std::size_t>(taken));
      continue;
    }
    const Step step = StepOf(AwaitPort(PortEvent::Room, RoomWaitMillis, sending.outcome));
    if (step != Step::Going) return step;
  }
  return Step::Going;
}

// Until every byte handed to the port has left it.
Step DrainPort(Sending& sending) {
  while (PortQueuedBytes() > 0) {
    if (StopAsked(sending)) return Step::Stopped;
    const Step step = StepOf(AwaitPort(PortEvent::Time, DrainStepMillis, sending.outcome));
    if (step != Step::Going) return step;
  }
  return FinishPortOutput(sending.outcome) ? Step::Going : Step::Lost;
}

// A pause counts from the moment the bytes before it have left the port.
Step Pause(Sending& sending, int millis) {
  if (millis <= 0) return Step::Going;
  const Step drained = DrainPort(sending);
  if (drained != Step::Going) return drained;
  if (StopAsked(sending)) return Step::Stopped;
  return StepOf(AwaitPort(PortEvent::Time, millis, sending.outcome));
}

Step StepOf(ReplyStep step) {
  switch (step) {
    case ReplyStep::Going:
      return Step::Going;
    case ReplyStep::Stopped:
      return Step::Stopped;
    case ReplyStep::Lost:
      return Step::Lost;
    case ReplyStep::Refused:
      break;
  }
  return Step::Refused;
}

// The prompt after the line `piece` ends, when the send is paced by it.
Step AwaitReply(Sending& sending, std::string_view piece) {
  if (sending.request.replies.pace != PaceBy::Prompt || piece.back() != '\n') return Step::Going;
  return StepOf(AwaitPrompt(sending.talk, sending.line));
}

void MovePlace(Sending& sending, char byte) {
  ++sending.column;
  if (byte == '\n') sending.line += 1, sending.column = 1;
}

void MovePlace(Sending& sending, std::string_view piece) {
  for (const char byte : piece) MovePlace(sending, byte);
}

std::string_view LineOf(std::string_view rest) {
  const std::size_t lineEnd = rest.find('\n');
  return rest.substr(0, lineEnd == std::string_view::npos ? lineEnd : lineEnd + 1);
}

std::string_view NextPiece(std::string_view rest, const Pacing& pacing, PaceBy pace) {
  if (pacing.charDelay > 0) return rest.substr(0, 1);
  if (pacing.lineDelay > 0 || pace == PaceBy::Prompt) return LineOf(rest);
  return rest.substr(0, WholePiece);
}

std::string BytesAfter(std::size_t count) {
  return "; " + std::to_string(count) + (count == 1 ? " byte after it was" : " bytes after it were") +
         " already sent";
}

// The echo of the oldest byte in flight; a wrong or missing one names the
// bytes that went ahead of it.
Step AwaitOldestEcho(Sending& sending) {
  const InFlight oldest = sending.inFlight.front();
  sending.inFlight.pop_front();
  const std::string place =
      "line " + std::to_string(oldest.line) + ", column " + std::to_string(oldest.column);
  const ReplyStep step = AwaitEcho(sending.talk, oldest.byte, place);
  if (step == ReplyStep::Refused && !sending.inFlight.empty())
    sending.talk.refusal += BytesAfter(sending.inFlight.size());
  return StepOf(step);
}

Step AwaitEchoes(Sending& sending, std::size_t inFlightLeft) {
  Step step = Step::Going;
  while (step == Step::Going && sending.inFlight.size() > inFlightLeft) step = AwaitOldestEcho(sending);
  return step;
}

// Paced by the echo: up to the window's bytes ahead of their echoes, each
// echo checked in order. With none in flight, what the kit says is no echo.
Step SendPacedByEcho(Sending& sending, std::string_view chunk) {
  const Pacing& pacing = sending.request.pacing;
  const std::size_t window = static_cast<std::size_t>(std::max(1, sending.request.replies.echoWindow));
  for (std::string_view rest = chunk; !rest.empty();) {
    Step step = sending.inFlight.empty() ? StepOf(SetAsideBeforeByte(sending.talk)) : Step::Going;
    std::string_view piece =
        NextPiece(rest, pacing, PaceBy::Echo).substr(0, window - sending.inFlight.size());
    if (step == Step::Going) step = WritePiece(sending, piece);
    for (const char byte : piece) {
      sending.inFlight.push_back({byte, sending.line, sending.column});
      MovePlace(sending, byte);
    }
    if (step == Step::Going) step = AwaitEchoes(sending, window - 1);
    if (step == Step::Going) step = Pause(sending, pacing.charDelay);
    if (step == Step::Going && piece.back() == '\n') step = Pause(sending, pacing.lineDelay);
    if (step != Step::Going) return step;
    rest.remove_prefix(piece.size());
  }
  return Step::Going;
}

Step SendChunk(Sending& sending, std::string_view chunk) {
  if (sending.request.replies.pace == PaceBy::Echo) return SendPacedByEcho(sending, chunk);
  const Pacing& pacing = sending.request.pacing;
  for (std::string_view rest = chunk; !rest.empty();) {
    const std::string_view piece = NextPiece(rest, pacing, sending.request.replies.pace);
    Step step = WritePiece(sending, piece);
    if (step == Step::Going) step = AwaitReply(sending, piece);
    MovePlace(sending, piece);
    if (step == Step::Going) step = Pause(sending, pacing.charDelay);
    if (step == Step::Going && piece.back() == '\n') step = Pause(sending, pacing.lineDelay);
    if (step != Step::Going) return step;
    rest.remove_prefix(piece.size());
  }
  return Step::Going;
}

Step SendAll(Sending& sending) {
  std::array<char, WholePiece> buffer{};
  for (std::size_t count = 0; (count = std::fread(buffer.data(), 1, buffer.size(), sending.file)) > 0;) {
    const Step step = SendChunk(sending, {buffer.data(), count});
    if (step != Step::Going) return step;
  }
  if (std::ferror(sending.file) != 0) return Step::Unreadable;
  Step step = AwaitEchoes(sending, 0);
  if (step == Step::Going) step = DrainPort(sending);
  if (step == Step::Going && StopAsked(sending)) return Step::Stopped;
  return step;
}

// The load command and the kit's ready text, the file, the kit's verdict
// and the go command, each step when it is asked for.
Step Converse(Sending& sending) {
  const KitReplies& replies = sending.request.replies;
  KitTalk& talk = sending.talk;
  Step step =
      replies.before.empty() ? Step::Going : StepOf(TypeText(talk, replies.before, "the load command"));
  if (step == Step::Going) step = StepOf(AwaitReady(talk));
  if (step == Step::Going) step = SendAll(sending);
  if (step == Step::Going && AwaitsVerdict(replies)) step = StepOf(AwaitVerdict(talk));
  if (step == Step::Going && !replies.go.empty()) step = StepOf(TypeGoText(talk));
  return step;
}

// Holds the stop signals and the port for the length of one send; gives
// both back on every way out.
struct SendSession {
  explicit SendSession(const bool& keep) : keepPort(keep) {}
  SendSession(const SendSession&) = delete;
  SendSession& operator=(const SendSession&) = delete;
  ~SendSession() {
    if (!keepPort) CloseSerialPort();
  }
  const bool& keepPort;  // set once the send has gone well
  const StopMeaningScope stops{StopMeaning::StopPort};
};

void EndProgress(const Sending& sending, Step step) {
  if (sending.request.view.end != nullptr) sending.request.view.end(ProgressOf(sending), step == Step::Going);
}

SendResult Send(Sending& sending) {
  SendResult result;
  result.totalBytes = sending.totalBytes;
  result.port = OpenSerialPort(sending.request.port, sending.request.line);
  if (result.port.problem != PortProblem::None) {
    result.end = SendEnd::PortFailed;
    return result;
  }
  sending.start = Clock::now();
  ShowProgress(sending);
  const Step step = Converse(sending);
  if (step == Step::Going) sending.sentLines = sending.totalLines;
  result.sentBytes = sending.sent;
  if (step == Step::Stopped) {
    // What is still queued never reaches the kit.
    result.sentBytes -= std::min<std::uint64_t>(PortQueuedBytes(), sending.sent);
    DropPortOutput();
    result.end = SendEnd::Interrupted;
    result.signal = CaughtStopSignal();
  } else if (step == Step::Lost) {
    result.end = SendEnd::PortFailed;
    result.port = sending.outcome;
  } else if (step == Step::Unreadable) {
    result.end = SendEnd::KitUnreadable;
    result.kitProblem = std::strerror(errno);
  } else if (step == Step::Refused) {
    result.end = SendEnd::Refused;
    result.refusal = sending.talk.refusal;
  }
  result.kitLine = sending.talk.kitLine;
  result.kitLines = sending.talk.kitLines;
  result.judgedGood = sending.talk.judgedGood;
  result.goAnswer = sending.talk.goAnswer;
  result.remark = sending.talk.remark;
  EndProgress(sending, step);
  return result;
}

}  // namespace

SendResult SendKitFile(const SendRequest& request) {
  KitFile kit;
  SendResult result;
  const bool opened = OpenKitFile(request.kitFile, request.view.show != nullptr, kit, result.kitProblem);
  if (!opened) result.end = SendEnd::KitUnreadable;
  if (opened) {
    Sending sending(request, kit.file);
    sending.totalBytes = kit.size;
    sending.totalLines = kit.lines;
    bool keepPort = false;
    const SendSession session(keepPort);
    result = Send(sending);
    keepPort = request.keepPortOpen && result.end == SendEnd::Sent;
  }
  if (kit.file != nullptr) std::fclose(kit.file);
  return result;
}
