// The record loop: one KIT line for each HEX line, up to the end record.
#include "convert/record_loop.h"

#include <cstdint>
#include <string_view>

#include "check/check_reading.h"
#include "check/hex_check.h"
#include "console/device.h"
#include "console/hex_text.h"
#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert/hex_record.h"
#include "convert/kit_writer.h"
#include "state/program_state.h"

void StartRecordLines() {
  // The screen shows the question answered before the long work begins.
  ShowScreen(ShowWhen::Now);
  // The KIT text of the usual record is about a fifth longer than its line.
  ReserveFileSpace(KitChannel, BytesPresentIn(HexChannel) / 4 * 5);
  StartHexCheck();
}

void EndRecordLines() {
  FinishHexCheckOf(HexChannel);
  StopIfBreakRequested();
}

namespace {
// One line as the line reader gives it, `marks` telling what it dropped:
// checked, and turned into a KIT line, the one before it closed. False
// when the data ends at this line.
bool ConvertRecordLine(std::string_view hexLine, LineMarks marks, bool firstLine, RecordEcho echo) {
  CheckHexLine(hexLine, marks);  // only looks at the line
  if (firstLine) hexLine = WithoutByteOrderMark(hexLine);
  const std::string_view address = AddressField(hexLine);
  const std::int16_t recordLength = DecodeHexPair(LengthField(hexLine));
  if (recordLength == 0) return false;
  CloseKitLine(Program.LineEnd);
  if (echo != NoRecordEcho) echo(address);
  WriteKitLine(address, hexLine, recordLength);
  return true;
}
}  // namespace

// A break is looked at for every record and by every read, and once more
// at the end of the data.
void ConvertChannelLines(bool firstLine, RecordEcho echo) {
  for (; !AtEnd(HexChannel); firstLine = false) {
    StopIfBreakRequested();
    const std::string_view hexLine = ReadLineView(HexChannel);
    if (!ConvertRecordLine(hexLine, LastLineMarks(HexChannel), firstLine, echo)) {
      // The data ends here; the checks read on for what the kit would miss.
      CheckLinesToEnd(HexChannel);
      return;
    }
  }
}

void ConvertRecordLines(RecordEcho echo) {
  StartRecordLines();
  ConvertChannelLines(true, echo);
  EndRecordLines();
}
