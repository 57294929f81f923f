// What the kit sent in a session, appended to a log file as it comes: each
// piece is written at once, so a pulled cable or a killed session loses
// nothing already shown.
#pragma once

#include <string>
#include <string_view>

class KitLog {
 public:
  KitLog() = default;
  KitLog(const KitLog&) = delete;
  KitLog& operator=(const KitLog&) = delete;
  ~KitLog();

  // Opens `path` to add to (made when there is none); false with Problem().
  bool Open(const std::string& path);
  // Nothing when no log is open. A write that fails is said once and the
  // log closed; the session goes on.
  void Append(std::string_view bytes);
  const std::string& Problem() const { return problem_; }

 private:
  int file_ = -1;
  std::string path_;
  std::string problem_;
};
