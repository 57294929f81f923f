// The session's terminal on POSIX: termios for raw keys, ppoll over the port
// and standard input.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/files/host_write.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_owner_posix.h"
#include "serial/serial_port.h"
#include "talk/talk_console.h"

namespace {

struct termios Found {};
// Nonzero while Found holds settings still to be put back.
volatile sig_atomic_t Changed = 0;
// Never cleared once set: ended input would keep reporting itself ready, so it is no longer polled
// or read.
bool InputEnded = false;

struct termios RawKeys(struct termios keys) {
  // Without ICRNL, Enter arrives as CR; without IXON, Ctrl-S and Ctrl-Q arrive as bytes.
  keys.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  keys.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  return keys;  // output as it was: the kit's LF still starts a new line
}

}  // namespace

void OpenTalkConsole() {
  if (Changed != 0 || tcgetattr(STDIN_FILENO, &Found) != 0) return;
  const struct termios raw = RawKeys(Found);
  // Set once Found is filled but before the terminal changes, so a stop in between still restores
  // it.
  Changed = 1;
  JoinPutBack(RestoreTalkConsoleAtOnce);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) CloseTalkConsole();
}

void CloseTalkConsole() {
  RestoreTalkConsoleAtOnce();
  LeavePutBack(RestoreTalkConsoleAtOnce);
}

void RestoreTalkConsoleAtOnce() {
  if (Changed == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &Found);
  // Cleared last: a signal before this line just restores the same settings again, while clearing
  // first could leave the keys raw.
  Changed = 0;
}

TalkWake AwaitKitOrKeys(int millis) {
  if (InputEnded) return TalkWake::KeysEnded;
  const int port = static_cast<int>(PortHostHandle());
  // Polling skips a negative descriptor, so a port handle of -1 leaves only the keys watched.
  struct pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {port, POLLIN, 0}};
  const int ready = PollLettingStopsIn(watched, 2, millis);
  if (ready < 0) return errno == EINTR ? TalkWake::Stopped : TalkWake::TimedOut;
  // The port's own hang-up is for its read to find and say.
  if (ready > 0 && watched[0].revents != 0) return TalkWake::Keys;
  // Keys win when both are ready; the kit's bytes stay unread for a later call.
  if (ready > 0 && watched[1].revents != 0) return TalkWake::Kit;
  return TalkWake::TimedOut;
}

std::size_t ReadTypedBytes(char* buffer, std::size_t capacity) {
  if (InputEnded) return 0;
  const ssize_t got = read(STDIN_FILENO, buffer, capacity);
  // A read of 0 or a lasting error ends the input; EINTR and EAGAIN only mean nothing came this
  // time.
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) InputEnded = true;
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void ShowOnConsole(std::string_view text) { WriteAllToDescriptor(STDOUT_FILENO, text.data(), text.size()); }
