#include "check/check_reading.h"

#include "check/hex_check.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

bool CheckLinesToEnd(int channel) {
  if (!HexChecksOn()) return true;
  try {
    while (!AtEnd(channel)) {
      if (BreakRequested()) return false;
      CheckHexLine(ReadLineView(channel));
    }
  } catch (const RunTimeError& error) {
    NoteUnreadRest(ErrorMessage(error.number));
  }
  return true;
}
