// The send of the screen run.
#include "send/screen_send.h"

#include <csignal>

#include "console/files/dos_names.h"
#include "console/system.h"
#include "send/kit_sender.h"
#include "serial/port_messages.h"
#include "state/program_state.h"

namespace {
constexpr std::uint16_t PortAddress = 0x4001;
constexpr std::uint16_t LineAddress = 0x4002;
constexpr std::uint16_t KitFileAddress = 0x4003;

struct ScreenSend {
  bool asked = false;
  std::string port;
  LineSettings line;
  Pacing pacing;
};

ScreenSend Asked;

// The signal's own action in the screen run: the terminal put back, the
// process ended by the signal.
[[noreturn]] void EndBySignal(int signal) {
  std::raise(signal);
  EndProgram(1);  // an action that returned: end as a break does
}
}  // namespace

void AskScreenSend(const std::string& port, const LineSettings& line, const Pacing& pacing) {
  Asked = {true, port, line, pacing};
}

bool ScreenSendAsked() { return Asked.asked; }

void ForgetScreenSend() { Asked = {}; }

void SendKitFileOnScreen() {
  SendRequest request{Asked.port, HostPathOf(Program.KitFileName), Asked.line, Asked.pacing,
                      ProgressView::ScreenRow};
  const SendResult result = SendKitFile(request);
  switch (result.end) {
    case SendEnd::Sent:
      return;
    case SendEnd::KitUnreadable:
      RaiseError(ErrorNumber::FileNotFound, KitFileAddress);
    case SendEnd::PortFailed:
      RaiseError(PortErrorNumber(result.port.problem),
                 result.port.problem == PortProblem::LineLost ? LineAddress : PortAddress);
    case SendEnd::Interrupted:
      if (result.signal != 0 && result.signal != SIGINT) EndBySignal(result.signal);
      BreakProgram();
  }
}
