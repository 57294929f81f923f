// The send of the screen run.
#include "send/screen_send.h"

#include <csignal>

#include "console/files/dos_names.h"
#include "console/stop/signal_owner.h"
#include "console/system.h"
#include "send/kit_sender.h"
#include "send/screen_progress.h"
#include "send/send_messages.h"
#include "serial/port_messages.h"
#include "state/program_state.h"

namespace {
// These tell a stop's subject apart: the port, the line, the file or the kit's replies.
constexpr std::uint16_t PortAddress = 0x4001;
constexpr std::uint16_t LineAddress = 0x4002;
constexpr std::uint16_t KitFileAddress = 0x4003;
constexpr std::uint16_t KitReplyAddress = 0x4004;

}  // namespace

// Only Sent returns normally. The other cases have no break and rely on their last call not
// returning, or control would run on into the next case.
void SendKitFileOnScreen(const ScreenSend& send, int progressRow) {
  const std::string sentFile = send.sentFile.empty() ? HostPathOf(Program.KitFileName) : send.sentFile;
  // ScreenProgressView also stores the row, which ShowScreenRefusal still draws on after the send
  // has ended.
  const SendRequest request{send.port, sentFile,    send.line, send.pacing, ScreenProgressView(progressRow),
                            false,     send.replies};
  const SendResult result = SendKitFile(request);
  switch (result.end) {
    case SendEnd::Sent:
      return;
    case SendEnd::KitUnreadable:
      RaiseErrorAbout(ErrorNumber::FileNotFound, KitFileAddress, request.kitFile, result.kitProblem);
    case SendEnd::PortFailed:
      // A line lost in use gets LineAddress; every other port problem gets PortAddress.
      RaiseErrorAbout(PortErrorNumber(result.port.problem),
                      result.port.problem == PortProblem::LineLost ? LineAddress : PortAddress, request.port,
                      SendFailureText(result, request.line));
    case SendEnd::Refused:
      // The kit's words stay on the progress row above the stop's message.
      ShowScreenRefusal(result.refusal);
      RaiseErrorAbout(ErrorNumber::DeviceIOError, KitReplyAddress, request.port, result.refusal);
    case SendEnd::Interrupted:
      // Ctrl-C read as a key brings no signal, so 0 and SIGINT both become the break, while
      // SIGTERM goes to EndBySignal.
      if (result.signal != 0 && result.signal != SIGINT) EndBySignal(result.signal);
      BreakProgram();
  }
}
