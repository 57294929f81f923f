// The checks of a HEX file as an Intel HEX file proper: start mark, hex
// digits, byte count against the line's length, checksum, record type and
// the end record. They run beside the conversion, on the lines it reads,
// and only look: the KIT bytes never depend on them.
#pragma once

#include <string_view>

#include "check/check_state.h"
#include "console/system.h"

// Off, the conversion runs exactly as it would without the checks; for the
// tests that show the KIT bytes do not depend on them.
void SetHexChecks(bool on);
bool HexChecksOn();

// The kit's memory for the checks of the files after it: data the KIT file
// puts outside it is a defect. Empty ranges: no memory given.
void SetKitMemory(KitMemory memory);

// A fresh check, before the first line of a file.
void StartHexCheck();
// One line as the line reader gives it, without its line end, and what the
// reader dropped from it.
void CheckHexLine(std::string_view line, LineMarks marks = {});

// How the input ended, as the reader saw it.
struct InputEnd {
  bool endMarkStops = false;    // a 1Ah with more bytes after it
  bool markOnLastLine = false;  // the last line read stopped at it
};
// After the last line: what only the end can tell.
void FinishHexCheck(InputEnd end = {});
// The rest of the file could not be read: the message of the error.
void NoteUnreadRest(std::string_view message);
