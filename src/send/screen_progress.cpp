// The progress of a send on its row of the screen.
#include "send/screen_progress.h"

#include <chrono>
#include <string>

#include "console/console.h"
#include "console/device.h"
#include "send/send_messages.h"

namespace {
constexpr int TextColumn = 3;
constexpr std::size_t RowRoom = 60;  // columns 3 to 62, as the row's other texts

using Clock = std::chrono::steady_clock;
// How often the keys are looked at for Ctrl-C.
constexpr auto KeyLookInterval = std::chrono::milliseconds(50);
Clock::time_point LastKeyLook{};
int ProgressRow = 13;

// The row blanked over its 60 columns, then `text` there in HighlightColour.
void ShowOnProgressRow(std::string text) {
  if (text.size() > RowRoom) text.resize(RowRoom);
  PlaceCursor(ProgressRow, TextColumn);
  WriteText(std::string(RowRoom, ' '), NoLineEnd);
  PlaceCursor(ProgressRow, TextColumn);
  SetHighlightColour();
  WriteText(text, NoLineEnd);
  SetNormalColour();
}

void ShowScreenEnd(const SendProgress& progress, bool sent) {
  if (sent) ShowScreenSent(progress);
}

bool BreakKeyTyped() {
  const Clock::time_point now = Clock::now();
  if (now - LastKeyLook < KeyLookInterval) return false;
  LastKeyLook = now;
  for (PcKey key = ReadDeviceKey(KeyWait::NoWait); key.kind != KeyKind::None;
       key = ReadDeviceKey(KeyWait::NoWait))
    if (key.kind == KeyKind::Break) return true;
  return false;
}
}  // namespace

void ShowScreenProgress(const SendProgress& progress) {
  ShowOnProgressRow("SENDING TO " + std::string(progress.port) + "  " + std::to_string(progress.sentBytes) +
                    " OF " + std::to_string(progress.totalBytes) + " BYTES");
  ShowScreen(ShowWhen::WhenDue);
}

void ShowScreenSent(const SendProgress& progress) {
  std::string text = SentText(progress.sentBytes, progress.port);
  if (!progress.verdict.empty()) text.append("  ").append(progress.verdict);
  ShowOnProgressRow(text);
  ShowScreen(ShowWhen::Now);
}

void ShowScreenRefusal(std::string_view refusal) {
  ShowOnProgressRow(std::string(refusal));
  ShowScreen(ShowWhen::Now);
}

SendView ScreenProgressView(int row) {
  ProgressRow = row;
  LastKeyLook = Clock::now();
  return {ShowScreenProgress, ShowScreenEnd, BreakKeyTyped};
}
