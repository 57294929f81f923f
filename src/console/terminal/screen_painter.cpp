/*
 * Turns a screen model into terminal escape sequences and glyphs, appended to a string the caller
 * sends. PaintScreen clears first if the shadow is unknown, then draws the cells that differ from
 * it and settles the cursor last. Drawing a cell moves, selects the rendition and adds the glyph,
 * each step comparing with the state in ScreenPainter and updating it. That state is right only if
 * the appended bytes reach the terminal in order; after anything else changes the screen,
 * ForgetShownScreen must come before the next paint.
 */
#include "console/terminal/screen_painter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/code_page_437.h"

namespace {

// PC colour numbers 0-7 (blue 1, green 2, cyan 3, red 4, magenta 5, brown 6,
// grey 7) as ANSI colour numbers (red 1, green 2, yellow 3, blue 4, ...).
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr bool BlinkOf(int attribute) { return (attribute & 0x80) != 0; }

// Without colour, a background other than black gives 1 (reverse) and the rest 0, so 70h is
// reversed while 07h and 0Fh look alike.
int RenditionOf(const PainterOptions& options, std::uint8_t attribute) {
  if (options.noColor) return (attribute & 0x70) != 0 ? 1 : 0;
  return attribute;
}

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

// Explicit colours: foreground 8-15 as the bright colours 90-97, so that 07h
// is light grey on black and 70h black on light grey whatever the
// terminal's defaults; the blink bit as blink.
void AppendColourRendition(std::string& out, int attribute, int previous) {
  out += "\033[";
  if (BlinkOf(attribute)) out += "5;";
  // Blink outlasts a colour change, so it is switched off explicitly; a previous of -1 follows a
  // reset, which has already ended it.
  if (!BlinkOf(attribute) && previous >= 0 && BlinkOf(previous)) out += "25;";
  int foreground = attribute & 0x0F;
  // For 1Eh the foreground 14 gives 90 + 3 and the background 1 gives 40 + 4, so the bytes end in
  // 93;44m.
  AppendNumber(out, (foreground >= 8 ? 90 : 30) + AnsiColour[foreground & 7]);
  out += ';';
  AppendNumber(out, 40 + AnsiColour[(attribute >> 4) & 7]);
  out += 'm';
}

void SelectRendition(ScreenPainter& painter, std::uint8_t attribute, std::string& out) {
  int rendition = RenditionOf(painter.options, attribute);
  if (rendition == painter.rendition) return;
  if (painter.options.noColor)
    out += rendition == 1 ? "\033[7m" : "\033[m";
  else
    AppendColourRendition(out, rendition, painter.rendition);
  painter.rendition = rendition;
}

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\033[";
  // Omitted numbers count as 1: row 1, column 1 is sent as ESC[H and row 5, column 1 as ESC[5H.
  if (row > 1 || column > 1) AppendNumber(out, row);
  if (column > 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

// The distance must not be 0, which would come out as one step backward; MoveCursor returns before
// that case.
void AppendRelativeMove(std::string& out, int distance, char forward, char backward) {
  out += "\033[";
  if (std::abs(distance) > 1) AppendNumber(out, std::abs(distance));
  out += distance > 0 ? forward : backward;
}

// Moves the terminal's cursor by the shortest of the few moves used.
void MoveCursor(ScreenPainter& painter, int row, int column, std::string& out) {
  if (painter.row == row && painter.column == column) return;
  // The cheapest moves are tried first. An unknown row, 0, matches none of them; the line-end case
  // tests for it because 0 + 1 would pass for row 1.
  if (painter.row == row && column == 1)
    out += '\r';
  else if (painter.row == row)
    AppendRelativeMove(out, column - painter.column, 'C', 'D');
  else if (painter.row != 0 && row == painter.row + 1 && column == 1)
    out += "\r\n";
  else
    AppendCursorPosition(out, row, column);
  painter.row = row;
  painter.column = column;
}

void AppendGlyph(const PainterOptions& options, std::uint8_t code, std::string& out) {
  if (options.utf8)
    out += Cp437ToUtf8(code);
  else
    out += Cp437ToAscii(code);
}

void PaintCell(ScreenPainter& painter, int row, int column, const ScreenCell& cell, std::string& out) {
  MoveCursor(painter, row, column, out);
  SelectRendition(painter, cell.attribute, out);
  AppendGlyph(painter.options, cell.code, out);
  painter.shadow[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = cell;
  // After the last column the terminal's wrap is pending: a fresh position
  // is sent before the next cell rather than relying on how it wraps.
  painter.column = column + 1;
  if (column == ScreenColumns) painter.row = 0;
}

void ClearTerminal(ScreenPainter& painter, std::string& out) {
  out += "\033[m\033[H\033[2J";
  painter.row = 1;
  painter.column = 1;
  // The reset leaves plain text, which is rendition 0 without colour. With colour the terminal's
  // defaults may differ from 07h, so -1 makes the first cell send its colours.
  painter.rendition = painter.options.noColor ? 0 : -1;
}

void PaintChangedCells(ScreenPainter& painter, const ScreenModel& model, std::string& out) {
  // Rows past shownRows keep a stale shadow, so raising shownRows needs ForgetShownScreen too.
  for (int row = 1; row <= painter.shownRows; ++row) {
    const ScreenRow& cells = model.rows[static_cast<std::size_t>(row - 1)];
    const ScreenRow& shown = painter.shadow[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= ScreenColumns; ++column) {
      auto index = static_cast<std::size_t>(column - 1);
      if (painter.shadowKnown && cells[index] == shown[index]) continue;
      PaintCell(painter, row, column, cells[index], out);
    }
  }
  // Set only after the loops: set earlier, the remaining cells would be compared with a stale
  // shadow and could be skipped.
  painter.shadowKnown = true;
}

constexpr const char* HideCursor = "\033[?25l";
constexpr const char* ShowCursor = "\033[?25h";

void PlaceTerminalCursor(ScreenPainter& painter, const ScreenModel& model, std::string& out) {
  if (model.cursorVisible) {
    // Moved before it is shown, so it does not appear at its old place; a model row of 25 on 24
    // shown rows becomes 24.
    MoveCursor(painter, std::clamp(model.cursorRow, 1, painter.shownRows),
               std::clamp(model.cursorColumn, 1, ScreenColumns), out);
    if (painter.cursor != CursorState::Shown) out += ShowCursor;
    painter.cursor = CursorState::Shown;
  } else if (painter.cursor != CursorState::Hidden) {
    out += HideCursor;
    painter.cursor = CursorState::Hidden;
  }
}

}  // namespace

void ForgetShownScreen(ScreenPainter& painter) {
  painter.shadowKnown = false;
  painter.row = 0;
  painter.rendition = -1;
  painter.cursor = CursorState::Unknown;
}

void PaintScreen(ScreenPainter& painter, const ScreenModel& model, std::string& out) {
  if (!painter.shadowKnown) ClearTerminal(painter, out);
  const std::size_t cellsStart = out.size();
  PaintChangedCells(painter, model, out);
  // A shown cursor would be seen running over the cells being drawn.
  if (out.size() > cellsStart && painter.cursor != CursorState::Hidden) {
    // Inserted afterwards because only now is it known that cells were drawn; hiding does not move
    // the cursor, so the moves behind it still hold.
    out.insert(cellsStart, HideCursor);
    painter.cursor = CursorState::Hidden;
  }
  PlaceTerminalCursor(painter, model, out);
}

bool UpdateIsDue(UpdatePacing& pacing, std::int64_t nowMillis) {
  // With the last update at 100, 119 is refused and 120 is due. A refusal leaves lastUpdate alone,
  // so frequent calls cannot postpone the next update.
  if (pacing.updated && nowMillis - pacing.lastUpdate < UpdateIntervalMillis) return false;
  NoteUpdate(pacing, nowMillis);
  return true;
}

void NoteUpdate(UpdatePacing& pacing, std::int64_t nowMillis) {
  pacing.updated = true;
  pacing.lastUpdate = nowMillis;
}
