/*
 * Each piece goes to the log through WriteAllWaiting, stamped first when asked. file_ at -1 means
 * no log, both before Open and after a failed write, and Append then does nothing. Bytes left over
 * when a wait is cut short are counted, for one message at the end.
 */
#include "talk/kit_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/files/host_files.h"
#include "console/visible_text.h"
#include "talk/talk_console.h"

KitLog::~KitLog() {
  if (file_ >= 0) CloseHostFile(file_);
}

bool KitLog::Open(const std::string& path, bool timestamps) {
  file_ = OpenHostFileForAppending(path);
  path_ = path;
  timestamps_ = timestamps;
  if (file_ < 0) problem_ = errno == ENXIO ? "no one reads it" : std::strerror(errno);
  return file_ >= 0;
}

void KitLog::GiveUp(const std::string& problem) {
  problem_ = problem;
  WriteSomeToConsole("\r\nhex2kit: " + VisibleText(path_) + ": the log is not written any more: " + problem_ +
                     "\r\n");
  CloseHostFile(file_);
  file_ = -1;
}

WriteEnd KitLog::Append(std::string_view bytes, const KeysWhileWaiting& keys) {
  if (file_ < 0 || bytes.empty()) return WriteEnd::Written;
  // One time serves the whole piece; `stamped` must outlive the view of it handed to the write.
  const std::string stamped = timestamps_ ? StampedLines(bytes, atLineStart_, LogStampNow()) : std::string();
  const WriteOutcome outcome = WriteAllWaiting(file_, timestamps_ ? stamped : bytes, keys);
  if (outcome.end == WriteEnd::Failed) {
    GiveUp(outcome.error != 0 ? std::strerror(outcome.error) : "the disk is full");
    // Written, though bytes were lost, lets the session go on without its log.
    return WriteEnd::Written;
  }
  // With timestamps this counts the stamps too.
  unwritten_ += outcome.unwritten;
  return outcome.end;
}

void KitLog::SayWhatWasNotWritten() {
  if (unwritten_ == 0) return;
  SayWithoutWaiting("hex2kit: " + VisibleText(path_) + ": the log is not written any more: " +
                    std::to_string(unwritten_) + " bytes found no room\n");
  unwritten_ = 0;
}

std::string StampedLines(std::string_view bytes, bool& atLineStart, std::string_view stamp) {
  std::string stamped;
  stamped.reserve(bytes.size() + stamp.size());
  for (const char byte : bytes) {
    // The stamp waits for a line's first byte: "A\nB" gets two and leaves atLineStart false, so a
    // next piece "C\n" gets none.
    if (atLineStart) stamped.append(stamp);
    stamped += byte;
    atLineStart = byte == '\n';
  }
  return stamped;
}

std::string LogStampNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char text[40] = {};
  // One thread reads the kit; localtime's shared result is not raced for.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&seconds));
  // Starts over strftime's closing zero: 19 characters, then 5 such as ".123 ", fit the 40.
  std::snprintf(text + length, sizeof text - length, ".%03d ", static_cast<int>(millis));
  return text;
}
