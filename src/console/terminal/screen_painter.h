// The screen model to terminal bytes: keeps a shadow of what the terminal
// shows and sends only the cells that differ. Pure: the bytes are handed
// back, never written here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen/screen_model.h"

struct PainterOptions {
  bool utf8 = true;      // glyphs as UTF-8, else as ASCII look-alikes
  bool noColor = false;  // highlight as reverse video, the rest as the terminal's default
};

// Whether the terminal shows its cursor, as far as the painter knows.
enum class CursorState : std::uint8_t { Unknown, Hidden, Shown };

// Rows 1-24 always; row 25 only on a terminal that has it.
inline constexpr int FewestShownRows = ScreenRows - 1;

struct ScreenPainter {
  PainterOptions options;
  int shownRows = ScreenRows;  // the model's rows the terminal has room for
  std::array<ScreenRow, ScreenRows> shadow{};
  bool shadowKnown = false;  // false: the next paint clears and draws every cell
  int row = 0;               // where the terminal's cursor is; 0 when not known
  int column = 0;
  int rendition = -1;  // the rendition last selected; -1 after a reset
  CursorState cursor = CursorState::Unknown;
};

// The terminal shows something else now (at the start, resized, or back
// from a stop): its cells, its cursor's place and whether it is shown are
// all unknown, so the next paint sets each of them.
void ForgetShownScreen(ScreenPainter& painter);

// Appends to `out` what turns the terminal's screen into `model`, the cursor
// included; the shadow then holds `model`. The cursor is hidden while cells
// are drawn and shown again at the end where the model has it, all inside
// the one frame of bytes.
void PaintScreen(ScreenPainter& painter, const ScreenModel& model, std::string& out);

// Updates during long output come at most this often.
inline constexpr std::int64_t UpdateIntervalMillis = 20;

struct UpdatePacing {
  bool updated = false;
  std::int64_t lastUpdate = 0;
};

// True when an update is due at `nowMillis` (a monotonic clock); records it.
bool UpdateIsDue(UpdatePacing& pacing, std::int64_t nowMillis);
// Records an update made at once.
void NoteUpdate(UpdatePacing& pacing, std::int64_t nowMillis);
