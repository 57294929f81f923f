// The progress of a send on its row of the screen.
#include <string>

#include "console/console.h"
#include "console/device.h"
#include "send/send_progress.h"

namespace {
constexpr int TextColumn = 3;
constexpr std::size_t RowRoom = 60;  // columns 3 to 62, as the row's other texts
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
}  // namespace

void PlaceScreenProgress(int row) { ProgressRow = row; }

void ShowScreenProgress(const SendProgress& progress) {
  ShowOnProgressRow("SENDING TO " + std::string(progress.port) + "  " + std::to_string(progress.sentBytes) +
                    " OF " + std::to_string(progress.totalBytes) + " BYTES");
  ShowScreen(ShowWhen::WhenDue);
}

void ShowScreenSent(const SendProgress& progress) {
  ShowOnProgressRow(SentText(progress.sentBytes, progress.port));
  ShowScreen(ShowWhen::Now);
}
