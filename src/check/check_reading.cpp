#include "check/check_reading.h"

#include "check/hex_check.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

void CheckLinesToEnd(int channel) {
  if (!HexChecksOn()) return;
  try {
    while (!AtEnd(channel)) {
      StopIfBreakRequested();
      CheckHexLine(ReadLineView(channel));
    }
  } catch (const RunTimeError& error) {
    NoteUnreadRest(ErrorMessage(error.number));
  }
}

void CheckWholeFile(int channel) {
  StartHexCheck();
  CheckLinesToEnd(channel);
  FinishHexCheck();
}
