// The ListPanel: the candidate names, one per row, with the highlight bar.
#include "select/list_panel.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "state/program_state.h"

namespace {

constexpr std::size_t PanelWidth = 9;

int LastShown(const ListView& view) {
  return std::min(Program.CandidateCount, view.firstShown + ListPanelRows - 1);
}

bool IsShown(const ListView& view, int entry) { return entry >= view.firstShown && entry <= LastShown(view); }

// Writes one entry on its panel row. The line end after it takes the cursor
// to column 1 of the next row; the panel ends on row 21, so nothing scrolls.
void WriteEntry(const ListView& view, int entry, bool highlighted) {
  const std::string& text = CandidateEntry(entry);
  PlaceCursor(ListPanelTopRow + entry - view.firstShown, ListPanelColumn);
  if (highlighted) {
    SetHighlightColour();
  } else {
    SetNormalColour();
  }
  WriteText(std::string_view(text).substr(0, PanelWidth), WithLineEnd);
  SetNormalColour();
}

}  // namespace

const std::string& CandidateEntry(int entry) {
  static const std::string none;
  if (entry < 1 || static_cast<std::size_t>(entry) > Program.CandidateTable.size()) return none;
  return Program.CandidateTable[static_cast<std::size_t>(entry - 1)];
}

void ShowListPanel(const ListView& view) {
  for (int entry = view.firstShown; entry <= LastShown(view); ++entry) WriteEntry(view, entry, false);
  WriteEntry(view, view.currentEntry, true);
}

void MoveBar(ListView& view, int entry) {
  if (IsShown(view, entry)) {
    WriteEntry(view, view.currentEntry, false);
    view.currentEntry = entry;
    WriteEntry(view, entry, true);
    return;
  }
  view.firstShown += entry < view.firstShown ? -1 : 1;
  view.currentEntry = entry;
  ShowListPanel(view);
}
