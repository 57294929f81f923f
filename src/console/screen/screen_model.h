// The screen model: the one truth about what the console shows. The console
// routines write it; the console device shows it on the host.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

struct ScreenCell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = NormalAttribute;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

using ScreenRow = std::array<ScreenCell, ScreenColumns>;

struct ScreenModel {
  std::array<ScreenRow, ScreenRows> rows{};  // rows[row - 1][column - 1]
  int cursorRow = 1;
  int cursorColumn = 1;
  // Set after a character went to column 80: the wrap to the next row waits
  // for the next character, so a line end right after it moves down once.
  bool wrapPending = false;
  std::uint8_t attribute = NormalAttribute;  // for the next character written
  bool cursorVisible = false;                // shown only while a line is typed
};

extern ScreenModel Screen;
