// The fixed screen of the program, drawn once before anything else is shown.
#include "driver/screen/screen_frame.h"

#include <string>

#include "console/console.h"
#include "state/program_state.h"

const std::string_view BannerLine =
    "  HEX TO KIT FORMAT CONVERSION PROGRAM  From: MORLANDE PERIPHERALS PVT. LTD.  ";
const std::string_view ContactLine =
    "  Plot 27, Kesar Udyog Nagar, Pune 411 026   Tel: 020-2712 3346, 020-2712 3347";

namespace {

// Frame characters in code page 437.
constexpr char TopLeft = '\xC9';
constexpr char TopRight = '\xBB';
constexpr char BottomLeft = '\xC8';
constexpr char BottomRight = '\xBC';
constexpr char Horizontal = '\xCD';
constexpr char Vertical = '\xBA';
constexpr char DividerLeft = '\xCC';
constexpr char DividerRight = '\xB9';
constexpr char PanelTop = '\xCB';
constexpr char PanelBottom = '\xCA';
constexpr char ArrowUp = '\x18';
constexpr char ArrowDown = '\x19';

constexpr int PanelDividerColumn = 70;
constexpr int LastColumn = 80;

void WriteChar(char code, LineEndChoice lineEnd) { WriteText(std::string_view(&code, 1), lineEnd); }

// A full-width border row: a corner, 78 lines, a corner.
void WriteBorderRow(char left, char right, LineEndChoice lineEnd) {
  WriteChar(left, NoLineEnd);
  WriteText(std::string(78, Horizontal), NoLineEnd);
  WriteChar(right, lineEnd);
}

// A divider row: its two ends and the panel divider's junction in column 70.
void WriteDividerRow(char junction) {
  WriteChar(DividerLeft, NoLineEnd);
  WriteText(std::string(68, Horizontal), NoLineEnd);
  WriteChar(junction, NoLineEnd);
  WriteText(std::string(9, Horizontal), NoLineEnd);
  WriteChar(DividerRight, WithLineEnd);
}

// Rows 2 and 3: the text highlighted between the two borders.
void WriteHighlightedRow(std::string_view text) {
  WriteChar(Vertical, NoLineEnd);
  SetHighlightColour();
  WriteText(text, NoLineEnd);
  SetNormalColour();
  MoveToColumn(LastColumn);
  WriteChar(Vertical, WithLineEnd);
}

void WritePanelRow() {
  WriteChar(Vertical, NoLineEnd);
  MoveToColumn(PanelDividerColumn);
  WriteChar(Vertical, NoLineEnd);
  MoveToColumn(LastColumn);
  WriteChar(Vertical, WithLineEnd);
}

std::string BuildStatusLine() {
  std::string line = " HEX INPUT FILE SELECTION :-  ";
  line += ArrowUp;
  line += ": CURSER UP  ";
  line += ArrowDown;
  line += ": CURSER DOWN" + std::string(20, ' ');
  return line;
}

void WriteStatusRow() {
  WriteChar(Vertical, NoLineEnd);
  SetHighlightColour();
  WriteText(Program.StatusLine, NoLineEnd);
  SetNormalColour();
  WriteChar(Vertical, WithLineEnd);
}

}  // namespace

void DrawScreenFrame() {
  ClearScreen();
  SelectPage0();
  PlaceCursor(1, 1);
  WriteBorderRow(TopLeft, TopRight, WithLineEnd);
  WriteHighlightedRow(BannerLine);
  WriteHighlightedRow(ContactLine);
  WriteDividerRow(PanelTop);
  for (int row = 5; row <= 21; ++row) WritePanelRow();
  WriteDividerRow(PanelBottom);
  Program.StatusLine = BuildStatusLine();
  WriteStatusRow();
  // No line end after the bottom border: on row 24 it would scroll the screen.
  WriteBorderRow(BottomLeft, BottomRight, NoLineEnd);
}
