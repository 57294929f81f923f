// Console and keyboard: the 80 x 25 text screen and the PC keyboard.
//
// Every routine works on the screen model in memory (screen_model.h); the
// console device (device.h) shows the model on the host and delivers keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

// The attribute bytes of the two colour sets the program writes with.
inline constexpr std::uint8_t NormalAttribute = 0x07;
inline constexpr std::uint8_t HighlightAttribute = 0x70;

// Switches the current attribute to one of the two colour sets.
void SetNormalColour();
void SetHighlightColour();

enum LineEndChoice { NoLineEnd, WithLineEnd };

// Scan codes of the PC's extended keys: those the program looks at, and
// the others the terminal device can deliver.
namespace ScanCode {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F3 = 61;
inline constexpr std::uint8_t F4 = 62;
inline constexpr std::uint8_t F5 = 63;
inline constexpr std::uint8_t F6 = 64;
inline constexpr std::uint8_t F7 = 65;
inline constexpr std::uint8_t F8 = 66;
inline constexpr std::uint8_t F9 = 67;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PageUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PageDown = 81;
inline constexpr std::uint8_t Insert = 82;
inline constexpr std::uint8_t Delete = 83;
// F1-F10 with Shift, with Ctrl and with Alt: ten codes in a row each.
inline constexpr std::uint8_t ShiftF1 = 84;
inline constexpr std::uint8_t CtrlF1 = 94;
inline constexpr std::uint8_t AltF1 = 104;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
inline constexpr std::uint8_t CtrlPageDown = 118;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t CtrlPageUp = 132;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
inline constexpr std::uint8_t ShiftF11 = 135;
inline constexpr std::uint8_t ShiftF12 = 136;
inline constexpr std::uint8_t CtrlF11 = 137;
inline constexpr std::uint8_t CtrlF12 = 138;
inline constexpr std::uint8_t AltF11 = 139;
inline constexpr std::uint8_t AltF12 = 140;
inline constexpr std::uint8_t CtrlUp = 141;
inline constexpr std::uint8_t CtrlDown = 145;
inline constexpr std::uint8_t CtrlInsert = 146;
inline constexpr std::uint8_t CtrlDelete = 147;
inline constexpr std::uint8_t AltHome = 151;
inline constexpr std::uint8_t AltUp = 152;
inline constexpr std::uint8_t AltPageUp = 153;
inline constexpr std::uint8_t AltLeft = 155;
inline constexpr std::uint8_t AltRight = 157;
inline constexpr std::uint8_t AltEnd = 159;
inline constexpr std::uint8_t AltDown = 160;
inline constexpr std::uint8_t AltPageDown = 161;
inline constexpr std::uint8_t AltInsert = 162;
inline constexpr std::uint8_t AltDelete = 163;
}  // namespace ScanCode

void ClearScreen();
void SelectPage0();
void PlaceCursor(int row, int column);
void SetColours(int foreground, int background, int border);
void WriteText(std::string_view text, LineEndChoice lineEnd);
void MoveToColumn(int column);
int ReadScreenChar(int row, int column);

// The attribute byte of a cell; for tests and the display.
std::uint8_t ReadScreenAttribute(int row, int column);

// Moves the cells of the rectangle (rows and columns from 1, inclusive) up by
// one row; the bottom row of the rectangle becomes blanks in `attribute`.
// Neither the cursor nor any cell outside the rectangle changes.
void ScrollWindowUp(int top, int left, int bottom, int right, std::uint8_t attribute);

// "" when no key is waiting; one character for an ordinary key; "\0" and the
// scan code for an extended key.
std::string PollKey();
// Waits for a key, without echo: its character, 0 for any extended key.
std::uint8_t WaitKey();
// Reads one typed item at the cursor, with echo and line editing.
std::string ReadTypedLine();
void Beep();

// Text meant for standard output: through the screen model at the cursor
// while the screen is shown on the terminal, else as plain bytes to stdout.
void WriteStandardOutput(std::string_view text);
