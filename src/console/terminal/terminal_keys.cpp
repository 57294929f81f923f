// Keys from the host terminal: bytes read from standard input, decoded into
// PC keys.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

#include "console/device.h"
#include "console/stop/break_signal.h"
#include "console/stop/signal_wake.h"
#include "console/terminal/terminal_device.h"

namespace {

// A polling caller waits this long for a key, so it does not spin.
constexpr int PollMillis = 15;

// Waits up to `timeout` ms (-1: without end) for input or a signal; feeds
// what came to the decoder.
void AwaitInput(int timeout) {
  std::array<struct pollfd, 2> watched = {{{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}}};
  int ready = poll(watched.data(), watched[1].fd < 0 ? 1 : 2, timeout);
  if (ready <= 0) return;  // timed out, or a signal came: the caller looks at it
  if (watched[1].revents != 0) DrainSignalWakes();
  if (watched[0].revents == 0) return;
  char bytes[256];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  // End of input on a terminal is a hang-up, whether or not SIGHUP comes.
  if (count == 0 || (watched[0].revents & (POLLHUP | POLLERR)) != 0) raise(SIGHUP);
  if (count > 0) FeedKeyBytes(Terminal.decoder, {bytes, static_cast<std::size_t>(count)}, NowMillis());
}

// The next key decoded; refused characters beep and are passed over.
bool TakeDecodedKey(PcKey& key) {
  while (true) {
    switch (NextDecodedKey(Terminal.decoder, NowMillis(), key)) {
      case Decoded::Key:
        return true;
      case Decoded::Refused:
        SoundBell();
        break;
      case Decoded::Nothing:
        return false;
    }
  }
}

int WaitTimeout(KeyWait wait) {
  Millis escape = MillisUntilKeyTimeout(Terminal.decoder, NowMillis());
  if (wait == KeyWait::NoWait)
    return escape < 0 ? PollMillis : static_cast<int>(std::min<Millis>(escape, PollMillis));
  return escape < 0 ? -1 : static_cast<int>(escape);
}

}  // namespace

PcKey ReadDeviceKey(KeyWait wait) {
  // Every key wait shows the model exactly.
  ShowScreen(ShowWhen::Now);
  PcKey key;
  for (bool polled = false;; polled = true) {
    if (TakeBreakRequest()) return PcKey::BreakKey();
    if (TakeDecodedKey(key)) return key;
    if (wait == KeyWait::NoWait && polled) return {};
    AwaitInput(WaitTimeout(wait));
    ShowScreen(ShowWhen::Now);  // redrawn at once after a resize or a stop
  }
}

void DropTypedAheadKeys() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  ClearKeyDecoder(Terminal.decoder);
}
