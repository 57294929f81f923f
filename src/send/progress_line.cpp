// The progress line of a send on standard error.
#include "send/progress_line.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int WidestBar = 30;
constexpr int NarrowestBar = 5;

Clock::time_point LastDrawn{};
// Shared by the drawing and the clearing: while it is false, the next call draws at once, whatever
// LastDrawn says.
bool LineShown = false;

// The average since the send started, not the speed of the moment. The first 0.2 seconds give no
// number, as so short a time would make it jump.
std::string RateText(const SendProgress& progress) {
  if (progress.seconds < 0.2) return "-- B/s";
  const double rate = static_cast<double>(progress.sentBytes) / progress.seconds;
  char text[32];
  if (rate < 10000) {
    std::snprintf(text, sizeof text, "%.0f B/s", rate);
  } else if (rate < 1e6) {
    std::snprintf(text, sizeof text, "%.1f kB/s", rate / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB/s", rate / 1e6);
  }
  return text;
}

// Assumes the average rate holds: 1000 of 4000 bytes in 2 seconds is 500 B/s, so 3000 more take 6
// seconds, "0:06 left". The test for zero bytes keeps the rate from being a zero divisor.
std::string TimeLeftText(const SendProgress& progress) {
  if (progress.seconds < 0.2 || progress.sentBytes == 0) return "--:-- left";
  const double rate = static_cast<double>(progress.sentBytes) / progress.seconds;
  const auto seconds =
      static_cast<long>(static_cast<double>(progress.totalBytes - progress.sentBytes) / rate + 0.5);
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld left", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld left", seconds / 60, seconds % 60);
  }
  return text;
}

// `sentBytes` must not exceed `totalBytes`, or the count of dots turns negative. An empty file
// shows a full bar. 50 of 200 bytes at width 20 gives 5 marks and 15 dots.
std::string Bar(const SendProgress& progress, int width) {
  const double done = progress.totalBytes == 0 ? 1.0
                                               : static_cast<double>(progress.sentBytes) /
                                                     static_cast<double>(progress.totalBytes);
  const auto filled = static_cast<int>(done * width);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

void WriteError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string ProgressLineText(const SendProgress& progress, int width) {
  const std::string counts = std::to_string(progress.sentBytes) + "/" + std::to_string(progress.totalBytes) +
                             " bytes " + std::to_string(progress.sentLines) + "/" +
                             std::to_string(progress.totalLines) + " lines";
  const std::string tail = RateText(progress) + " " + TimeLeftText(progress);
  // One column stays free, so that the terminal never wraps the line.
  const int room = width - 1 - static_cast<int>(counts.size() + tail.size()) - 4;
  std::string line = counts;
  // The 4 taken off `room` pays for two brackets and two spaces. With 44 characters of text, width
  // 60 leaves a bar of 11 and a line of 59; width 50 leaves 1, too little, so the bar is dropped.
  if (room >= NarrowestBar) line += " " + Bar(progress, room > WidestBar ? WidestBar : room);
  line += " " + tail;
  if (static_cast<int>(line.size()) > width - 1)
    line.resize(static_cast<std::size_t>(width > 1 ? width - 1 : 0));
  return line;
}

namespace {

void ShowProgressLine(const SendProgress& progress) {
  const Clock::time_point now = Clock::now();
  // The last byte's call passes whatever the interval, so the finished counts get drawn.
  if (LineShown && now - LastDrawn < RedrawInterval && progress.sentBytes != progress.totalBytes) return;
  LastDrawn = now;
  LineShown = true;
  // The erase after the text removes the tail of a longer line drawn before.
  WriteError("\r" + ProgressLineText(progress, StandardErrorWidth()) + "\x1b[K");
}

void ClearProgressLine(const SendProgress&, bool) {
  if (LineShown) WriteError("\r\x1b[K");
  LineShown = false;
}

}  // namespace

// With no stop function in the view, a send shown here is stopped by signals alone.
SendView ProgressLineView() { return {ShowProgressLine, ClearProgressLine, nullptr}; }
