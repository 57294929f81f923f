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

// Row 13 of the screen: "SENDING TO PORT" and the bytes sent, then, at the
// end, "SENT N BYTES TO PORT" and the kit's verdict when it gave one
// ("KIT: OK 181 BYTES"); or why the kit's replies stopped the send.
void ShowScreenProgress(const SendProgress& progress);
void ShowScreenSent(const SendProgress& progress, std::string_view kitLine = {});
void ShowScreenRefusal(std::string_view refusal);

// "SENT N BYTES TO PORT".
std::string SentText(std::uint64_t bytes, std::string_view port);
