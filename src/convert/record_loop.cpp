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

// A break is looked at for every record and by every read, and once more
// at the end of the data: a break that came while the last bytes were
// converted still stops the run before the KIT file is put in place.
void ConvertRecordLines(RecordEcho echo) {
  // The screen shows the question answered before the long work begins.
  ShowScreen(ShowWhen::Now);
  // The KIT text of the usual record is about a fifth longer than its line.
  ReserveFileSpace(KitChannel, BytesPresentIn(HexChannel) / 4 * 5);
  StartHexCheck();
  bool firstLine = true;
  while (!AtEnd(HexChannel)) {
    StopIfBreakRequested();
    std::string_view hexLine = ReadLineView(HexChannel);
    CheckHexLine(hexLine, LastLineMarks(HexChannel));  // only looks at the line
    if (firstLine) hexLine = WithoutByteOrderMark(hexLine);
    firstLine = false;
    const std::string_view address = AddressField(hexLine);
    const std::int16_t recordLength = DecodeHexPair(LengthField(hexLine));
    if (recordLength == 0) {
      // The data ends here; the checks read on for what the kit would miss.
      CheckLinesToEnd(HexChannel);
      break;
    }
    CloseKitLine(Program.LineEnd);
    if (echo != NoRecordEcho) echo(address);
    WriteKitLine(address, hexLine, recordLength);
  }
  FinishHexCheckOf(HexChannel);
  StopIfBreakRequested();
}
