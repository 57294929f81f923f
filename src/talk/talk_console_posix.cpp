// The session's terminal on POSIX: termios for raw keys, ppoll over the port
// and standard input, and writes that never block (a pipe nobody reads
// must not keep the user from leaving).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/files/input_wait.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_owner_posix.h"
#include "serial/serial_port.h"
#include "talk/talk_console.h"

namespace {

struct termios Found {};
struct termios Raw {};
// Open: the session holds the terminal; KeysRaw: the raw mode is in force
// (not while the process is stopped).
volatile sig_atomic_t Open = 0;
volatile sig_atomic_t KeysRaw = 0;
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

// Raw again on the return from a stop (Ctrl-Z cannot stop the session,
// but a SIGTSTP from elsewhere can). Async-signal-safe.
void RawAgain() {
  if (Open == 0 || KeysRaw != 0) return;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &Raw) == 0) KeysRaw = 1;
}

bool HasRoom(int descriptor) {
  struct pollfd watched = {descriptor, POLLOUT, 0};
  return poll(&watched, 1, 0) > 0;
}

// A piece a pipe with room at all takes whole, so the write never blocks.
std::ptrdiff_t WriteSomeWithRoom(int descriptor, std::string_view text) {
  if (!HasRoom(descriptor)) {
    errno = EAGAIN;
    return -1;
  }
  return write(descriptor, text.data(), std::min(text.size(), OutputPieceSize));
}

}  // namespace

void OpenTalkConsole() {
  if (Open != 0 || tcgetattr(STDIN_FILENO, &Found) != 0) return;
  Raw = RawKeys(Found);
  Open = 1;
  JoinPutBack(RestoreTalkConsoleAtOnce);
  CatchJobControl({RestoreTalkConsoleAtOnce, RawAgain, nullptr});
  RawAgain();
  if (KeysRaw == 0) CloseTalkConsole();
}

void CloseTalkConsole() {
  RestoreTalkConsoleAtOnce();
  if (Open != 0) ReleaseJobControl();
  Open = 0;
  LeavePutBack(RestoreTalkConsoleAtOnce);
}

void RestoreTalkConsoleAtOnce() {
  if (KeysRaw == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &Found);
  KeysRaw = 0;
}

// A signal that is no stop (the return from Ctrl-Z) ends a wait too; the
// caller looks again.
TalkWake AwaitKitOrKeys(int millis) {
  if (InputEnded) return TalkWake::KeysEnded;
  const int port = static_cast<int>(PortHostHandle());
  struct pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {port, POLLIN, 0}};
  const int ready = PollLettingStopsIn(watched, 2, millis);
  if (ready < 0) return errno == EINTR && StopRequested() ? TalkWake::Stopped : TalkWake::TimedOut;
  // The port's own hang-up is for its read to find and say.
  if (ready > 0 && watched[0].revents != 0) return TalkWake::Keys;
  if (ready > 0 && watched[1].revents != 0) return TalkWake::Kit;
  return TalkWake::TimedOut;
}

TalkWake AwaitRoomOrKeys(int descriptor) {
  if (InputEnded) return TalkWake::KeysEnded;
  struct pollfd watched[] = {{STDIN_FILENO, POLLIN, 0},
                             {descriptor < 0 ? STDOUT_FILENO : descriptor, POLLOUT, 0}};
  const int ready = PollLettingStopsIn(watched, 2, -1);
  if (ready < 0) return errno == EINTR && StopRequested() ? TalkWake::Stopped : TalkWake::TimedOut;
  // Keys first, so that Ctrl-] is seen at once beside a slow reader. An
  // output that failed has "room": its write finds the error and says it.
  if (ready > 0 && watched[0].revents != 0) return TalkWake::Keys;
  if (ready > 0 && watched[1].revents != 0) return TalkWake::Room;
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

std::ptrdiff_t WriteSomeToConsole(std::string_view text) { return WriteSomeWithRoom(STDOUT_FILENO, text); }

void SayWithoutWaiting(std::string_view text) {
  while (!text.empty()) {
    const std::ptrdiff_t written = WriteSomeWithRoom(STDERR_FILENO, text);
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}
