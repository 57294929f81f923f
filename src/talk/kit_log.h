// What the kit sent in a session, appended to a log file as it comes: each
// piece is written at once, so a pulled cable or a killed session loses
// nothing already shown. With timestamps, each line the kit sent begins
// with the local time its first byte came at, "2027-01-04 18:20:01.123 ".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "talk/talk_writes.h"

class KitLog {
 public:
  KitLog() = default;
  KitLog(const KitLog&) = delete;
  KitLog& operator=(const KitLog&) = delete;
  ~KitLog();

  // Opens `path` to add to (made when there is none); false with Problem().
  // A FIFO is not waited for: with no one reading it, it is refused.
  bool Open(const std::string& path, bool timestamps);
  // Nothing when no log is open. A write that fails is said once and the
  // log closed; the session goes on. A log that takes nothing more is
  // waited for as the console is (talk_writes.h); Left or Stopped end the
  // wait, and the bytes that were not written are said once, at the end.
  WriteEnd Append(std::string_view bytes, const KeysWhileWaiting& keys);
  // Says on standard error what a wait cut short left unwritten, if any.
  void SayWhatWasNotWritten();
  const std::string& Problem() const { return problem_; }

 private:
  void GiveUp(const std::string& problem);

  int file_ = -1;
  bool timestamps_ = false;
  bool atLineStart_ = true;
  std::size_t unwritten_ = 0;
  std::string path_;
  std::string problem_;
};

// `bytes` with `stamp` at the start of each line: at the start of the
// piece when `atLineStart`, and after each LF; `atLineStart` is left as
// the piece's end leaves it.
std::string StampedLines(std::string_view bytes, bool& atLineStart, std::string_view stamp);
// The local time now as a log line begins with it.
std::string LogStampNow();
