// How far a send has come, and where it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SendProgress {
  std::string_view port;
  std::uint64_t sentBytes = 0;
  std::uint64_t totalBytes = 0;
  std::uint64_t sentLines = 0;
  std::uint64_t totalLines = 0;
  double seconds = 0;  // since the send began
};

// The one line shown on standard error, at most `width` columns: bytes and
// lines sent of the total, a bar, the rate and the time left.
std::string ProgressLineText(const SendProgress& progress, int width);

// Standard error as the progress line's terminal.
bool StandardErrorIsTerminal();
int StandardErrorWidth();
// Draws the line again in place, at most about ten times a second.
void ShowProgressLine(const SendProgress& progress);
void ClearProgressLine();

// A row of the screen (13 until placed): "SENDING TO PORT" and the bytes
// sent, then, at the end, "SENT N BYTES TO PORT".
void PlaceScreenProgress(int row);
void ShowScreenProgress(const SendProgress& progress);
void ShowScreenSent(const SendProgress& progress);

// "SENT N BYTES TO PORT".
std::string SentText(std::uint64_t bytes, std::string_view port);
