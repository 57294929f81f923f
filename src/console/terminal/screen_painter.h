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

struct ScreenPainter {
  PainterOptions options;
  std::array<ScreenRow, ScreenRows> shadow{};
  bool shadowKnown = false;  // false: the next paint clears and draws every cell
  int row = 0;               // where the terminal's cursor is; 0 when not known
  int column = 0;
  int rendition = -1;        // the rendition last selected; -1 after a reset
  bool cursorShown = false;  // the terminal's cursor is hidden when the device opens
};

// The terminal shows something else now (resized, or back from a stop).
void ForgetShownScreen(ScreenPainter& painter);

// Appends to `out` what turns the terminal's screen into `model`, the cursor
// included; the shadow then holds `model`.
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
