// The editing of a typed line, apart from its echo on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/device.h"

inline constexpr std::size_t TypedLineLimit = 255;

struct TypedLineEdit {
  std::string text;
  std::size_t position = 0;  // where the next typed character goes, 0 to text.size()
  bool insertMode = false;   // off: a typed character replaces the one at the position
};

enum class EditOutcome : std::uint8_t { Applied, Refused, Entered };

// Applies one key to the line: Refused asks for a beep, Entered ends the line.
// The break key is the caller's.
EditOutcome ApplyEditKey(TypedLineEdit& edit, PcKey key);
