/*
 * Reports a send as JSON events: progress while it runs, then the bytes sent, the kit's verdict
 * and its answer to the go text. JsonProgressView hands out the two progress callbacks, which
 * share Last to space events out and to drop repeats. The end callback must run after each send,
 * as it clears Last for the next one. The other events are built from the SendResult once the send
 * is over.
 */
#include "driver/helpers/send_json.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/helpers/json_lines.h"
#include "send/reply_waits.h"

namespace {

using Clock = std::chrono::steady_clock;
// Measured on the steady clock, so setting the system time neither holds events back nor lets them
// through early.
constexpr auto EventInterval = std::chrono::milliseconds(100);

// What the last progress event said, so that none is printed twice.
struct LastEvent {
  bool printed = false;
  Clock::time_point at{};
  std::uint64_t sentBytes = 0;
  std::uint64_t sentLines = 0;
};
LastEvent Last;

void PrintProgress(const SendProgress& progress) {
  JsonObject line;
  line["event"] = "progress";
  line["port"] = progress.port;
  line["sent"] = progress.sentBytes;
  line["total"] = progress.totalBytes;
  line["lines_sent"] = progress.sentLines;
  line["lines_total"] = progress.totalLines;
  PrintJsonLine(line);
  Last = {true, Clock::now(), progress.sentBytes, progress.sentLines};
}

bool SaidAlready(const SendProgress& progress) {
  // Without the `printed` check, a first event with nothing sent yet would equal the zeros of a
  // fresh Last and be dropped.
  return Last.printed && Last.sentBytes == progress.sentBytes && Last.sentLines == progress.sentLines;
}

void ShowProgressEvent(const SendProgress& progress) {
  if (SaidAlready(progress)) return;
  const bool last = progress.sentBytes >= progress.totalBytes;
  // The first event and the one that reaches the total skip the wait. An update 30 ms after the
  // last event is dropped, unless it completes the send.
  if (Last.printed && !last && Clock::now() - Last.at < EventInterval) return;
  PrintProgress(progress);
}

// A send that stopped part way says where; one that went whole said it
// with its last byte.
void EndProgressEvents(const SendProgress& progress, bool) {
  // Prints without regard to the interval, so counts that the spacing held back still come out
  // when a send stops.
  if (!SaidAlready(progress)) PrintProgress(progress);
  Last = {};
}

// The kit's words of a line as it is shown, "KIT: OK 181 BYTES": the
// event already says whose they are.
std::string_view KitWords(std::string_view shown) {
  if (shown.starts_with(KitLinePrefix)) shown.remove_prefix(KitLinePrefix.size());
  return shown;
}

JsonObject KitWordsOf(const std::vector<std::string>& shown) {
  JsonObject list = JsonObject::array();
  for (const std::string& line : shown) list.push_back(KitWords(line));
  return list;
}

JsonObject Event(std::string_view name, std::string_view port) {
  JsonObject line;
  line["event"] = name;
  line["port"] = port;
  return line;
}

void PrintVerdict(std::string_view port, const SendResult& result) {
  // An empty kitLine means there is no verdict to tell, so callers need not check before calling.
  if (result.kitLine.empty()) return;
  JsonObject line = Event("verdict", port);
  line["ok"] = result.judgedGood;
  line["text"] = KitWords(result.kitLine);
  line["lines"] = KitWordsOf(result.kitLines);
  PrintJsonLine(line);
}

}  // namespace

SendView JsonProgressView() { return {ShowProgressEvent, EndProgressEvents, nullptr}; }

void PrintSentEvents(std::string_view port, const SendResult& result, std::string_view goText) {
  JsonObject sent = Event("sent", port);
  sent["bytes"] = result.sentBytes;
  PrintJsonLine(sent);
  PrintVerdict(port, result);
  // Without a go text there is no "go" event, not even an empty one.
  if (goText.empty()) return;
  JsonObject go = Event("go", port);
  go["text"] = goText;
  go["answer"] = KitWordsOf(result.goAnswer);
  PrintJsonLine(go);
}

void PrintVerdictEvent(std::string_view port, const SendResult& result) { PrintVerdict(port, result); }
