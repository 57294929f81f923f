// The screen model and the routines that set it up and read it back.
#include "console/screen/screen_model.h"

#include "console/console.h"
#include "console/stop/errors.h"

ScreenModel Screen;

namespace {
// Passed to RaiseError with the error number, a different one for each routine that checks its
// arguments.
constexpr std::uint16_t PlaceCursorAddress = 0x1001;
constexpr std::uint16_t SetColoursAddress = 0x1002;
constexpr std::uint16_t ReadCharAddress = 0x1004;
constexpr std::uint16_t ReadAttributeAddress = 0x1005;
constexpr std::uint16_t ScrollWindowAddress = 0x1006;

bool IsRow(int row) { return row >= 1 && row <= ScreenRows; }
bool IsColumn(int column) { return column >= 1 && column <= ScreenColumns; }

// Checks before indexing, and raises the error under the address of the calling routine.
const ScreenCell& CellAt(int row, int column, std::uint16_t address) {
  if (!IsRow(row) || !IsColumn(column)) RaiseError(ErrorNumber::IllegalFunctionCall, address);
  return Screen.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Unchecked: the caller must have tested the row and column, since 0 would wrap to a huge index.
ScreenCell& CellOf(int row, int column) {
  return Screen.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
}  // namespace

// Blanks row 25 too, which a form feed leaves alone, and uses the current attribute, so a colour
// set beforehand fills the screen.
void ClearScreen() {
  for (ScreenRow& row : Screen.rows) row.fill(ScreenCell{' ', Screen.attribute});
  Screen.cursorRow = 1;
  Screen.cursorColumn = 1;
  Screen.wrapPending = false;
}

// One display page is all the model has.
void SelectPage0() {}

void PlaceCursor(int row, int column) {
  if (!IsRow(row) || !IsColumn(column)) RaiseError(ErrorNumber::IllegalFunctionCall, PlaceCursorAddress);
  Screen.cursorRow = row;
  Screen.cursorColumn = column;
  // Without this, a wrap left over from column 80 would move the next character off the place just
  // chosen.
  Screen.wrapPending = false;
}

// The border has no place in the model; it is only checked.
void SetColours(int foreground, int background, int border) {
  bool valid = foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15 && border >= 0 &&
               border <= 15;
  if (!valid) RaiseError(ErrorNumber::IllegalFunctionCall, SetColoursAddress);
  // Foregrounds 16-31 are colours 0-15 with the blink bit. Foreground 30 on background 1 gives 16
  // + 14 + 128 = 158, or 9Eh.
  int blink = foreground > 15 ? 128 : 0;
  Screen.attribute = static_cast<std::uint8_t>((background % 8) * 16 + foreground % 16 + blink);
}

// The two colour sets the program writes with: 07h and 70h.
void SetNormalColour() { SetColours(7, 0, 0); }
// Background 15 is reduced to 15 % 8 = 7, so the attribute is 7 * 16 = 112, or 70h, without blink.
void SetHighlightColour() { SetColours(0, 15, 0); }

int ReadScreenChar(int row, int column) {
  std::uint8_t code = CellAt(row, column, ReadCharAddress).code;
  // A cell holding code 0 reads as a blank, so the result is never 0.
  return code == 0 ? ' ' : code;
}

std::uint8_t ReadScreenAttribute(int row, int column) {
  return CellAt(row, column, ReadAttributeAddress).attribute;
}

void ScrollWindowUp(int top, int left, int bottom, int right, std::uint8_t attribute) {
  bool valid =
      IsRow(top) && IsRow(bottom) && IsColumn(left) && IsColumn(right) && top <= bottom && left <= right;
  if (!valid) RaiseError(ErrorNumber::IllegalFunctionCall, ScrollWindowAddress);
  // Runs from the top down, so each row is copied before it is overwritten. With top equal to
  // bottom nothing is copied and the one row is just blanked.
  for (int row = top; row < bottom; ++row)
    for (int column = left; column <= right; ++column) CellOf(row, column) = CellOf(row + 1, column);
  for (int column = left; column <= right; ++column) CellOf(bottom, column) = ScreenCell{' ', attribute};
}
