/*
 * Feeds a channel's remaining lines to the checks, then hands over how the input ended. Start,
 * lines and finish must run in that order, as the whole-file check does.
 */
#include "check/check_reading.h"

#include "check/hex_check.h"
#include "console/stop/break_signal.h"
#include "console/system.h"

namespace {
// A read error here was noted by CheckLinesToEnd already.
InputEnd InputEndOf(int channel) {
  try {
    return {BytesAfterEndOfFileMark(channel), LastLineMarks(channel).endedAtEndMark};
  } catch (const RunTimeError&) {
    return {};
  }
}
}  // namespace

void CheckLinesToEnd(int channel) {
  if (!HexChecksOn()) return;
  try {
    while (!AtEnd(channel)) {
      StopIfBreakRequested();
      const std::string_view line = ReadLineView(channel);
      CheckHexLine(line, LastLineMarks(channel));
    }
  } catch (const RunTimeError& error) {
    // A failed read becomes a finding, so the caller can still finish the check.
    NoteUnreadRest(ErrorMessage(error.number));
  }
}

// With the checks off, the channel is not touched.
void FinishHexCheckOf(int channel) { FinishHexCheck(HexChecksOn() ? InputEndOf(channel) : InputEnd{}); }

void CheckWholeFile(int channel) {
  StartHexCheck();
  CheckLinesToEnd(channel);
  FinishHexCheckOf(channel);
}
