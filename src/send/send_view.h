// What a send shows as it goes, and where it looks for a stop besides the
// stop signals: handed to the send loop, which knows nothing of the screen
// or of the terminal. One view is the command line's progress line
// (progress_line.h), one is row 13 of the screen (screen_progress.h).
#pragma once

#include <cstdint>
#include <string_view>

struct SendProgress {
  std::string_view port;
  std::uint64_t sentBytes = 0;
  std::uint64_t totalBytes = 0;
  std::uint64_t sentLines = 0;
  std::uint64_t totalLines = 0;
  double seconds = 0;        // since the send began
  std::string_view verdict;  // the kit's line that judged the load ("KIT: OK 181 BYTES"), once it came
};

// Each routine may be left out. With no `show`, lines are not counted.
struct SendView {
  // As the bytes go out, from the first to the last; the view keeps its
  // own pace of redrawing.
  void (*show)(const SendProgress& progress) = nullptr;
  // Once, when the send ends: `sent` when every byte left the port.
  void (*end)(const SendProgress& progress, bool sent) = nullptr;
  // A stop asked for by the view's own means (Ctrl-C as a key).
  bool (*stopAsked)() = nullptr;
};
