/*
 * Sends what the conversion made from the screen, either passing the caller's send on as it is for
 * the Kit format or first making a text file of records and sending that. The order matters:
 * defects stop the run before the text is made, and a text that could not be made stops it before
 * the send starts.
 */
#include "driver/screen/screen_run_send.h"

#include <string>

#include "check/hex_check.h"
#include "console/files/dos_names.h"
#include "console/stop/errors.h"
#include "driver/helpers/send_text.h"
#include "state/program_state.h"

namespace {
constexpr std::uint16_t DefectAddress = 0x4010;
constexpr std::uint16_t SendTextAddress = 0x4011;

std::string RecordsName(SendFormat format) {
  return format == SendFormat::Srec ? "S-records" : "Intel HEX records";
}
}  // namespace

void SendOnScreen(const ScreenRunSend& send, int progressRow) {
  if (send.format == SendFormat::Kit) return SendKitFileOnScreen(send.send, progressRow);
  const std::string hexPath = HostPathOf(Program.HexFileName);
  // The records go to the kit as the file has them: a defect is not sent.
  if (HexCheck.defects > 0)
    RaiseErrorAbout(
        ErrorNumber::IllegalFunctionCall, DefectAddress, hexPath,
        "not sent as " + RecordsName(send.format) + ": it has defects (hex2kit --check " + hexPath + ")");
  const SendTextFile text(HostPathOf(Program.KitFileName),
                          SendTextOf(Program.HexFileName, hexPath, send.format));
  // An empty path is the sign that no text was made.
  if (text.path().empty())
    RaiseErrorAbout(ErrorNumber::PathFileAccessError, SendTextAddress, text.attempted(), text.problem());
  // The caller's send is const, so the file is put into a copy.
  ScreenSend withText = send.send;
  withText.sentFile = text.path();
  SendKitFileOnScreen(withText, progressRow);
}
