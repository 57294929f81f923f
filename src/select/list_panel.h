// The ListPanel, rows 5-21 and columns 71-79 of the frame, showing a window
// of CandidateTable with the bar on one entry. A list longer than the panel
// scrolls; nothing is ever written outside the panel.
#pragma once

#include <string>

inline constexpr int ListPanelTopRow = 5;
inline constexpr int ListPanelRows = 17;
inline constexpr int ListPanelColumn = 71;

struct ListView {
  int currentEntry = 1;  // under the bar
  int firstShown = 1;    // the entry on the panel's top row
};

// Shows the entries from view.firstShown down and the bar on the current one.
void ShowListPanel(const ListView& view);
// Moves the bar to `entry`, scrolling the panel by one row when it leaves it.
void MoveBar(ListView& view, int entry);
// Entry n of CandidateTable, "" when there is none.
const std::string& CandidateEntry(int entry);
