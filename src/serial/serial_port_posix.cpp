// The serial port on a POSIX host: a terminal device under termios. Beyond
// plain POSIX it takes what Linux and the BSDs share: flock, TIOCEXCL,
// TIOCOUTQ, cfmakeraw, CRTSCTS, and ppoll (POSIX only since its 2024
// edition; macOS has none); TIOCGEXCL, Linux's alone, where the host has it.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_owner_posix.h"
#include "ports/host_ports.h"
#include "serial/serial_port.h"

namespace {

// What PutPortBack reads is marked volatile: a signal handler may run it at
// any point.
struct OpenPort {
  volatile std::sig_atomic_t descriptor = -1;
  struct termios found {};      // the settings to put back
  bool exclusiveFound = false;  // already exclusive when opened
  volatile std::sig_atomic_t settingsChanged = 0;
  volatile std::sig_atomic_t exclusiveSet = 0;
};

OpenPort Port;

PortOutcome Failure(PortProblem problem, std::string detail = {}) { return {problem, std::move(detail)}; }

std::string HostWords(int error) { return std::strerror(error); }

PortOutcome OpenFailure(const std::string& name, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
      return Failure(PortProblem::NoSuchPort, MissingPortFix(name));
    case EACCES:
    case EPERM:
      return Failure(PortProblem::PermissionDenied, PermissionFix(name));
    case EBUSY:
      return Failure(PortProblem::Busy, BusyFix(name));
    case EISDIR:
      return Failure(PortProblem::NotSerial);
    default:
      return Failure(PortProblem::Unavailable, HostWords(error));
  }
}

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// The bits of c_cflag that carry the frame and the hardware flow control.
constexpr tcflag_t FrameBits = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;

// Raw bytes out, nothing translated; no modem lines looked at (three-wire
// cables are the rule for kits); the hang-up on close as it was found.
struct termios RawLine(const struct termios& found, const LineSettings& line) {
  struct termios raw = found;
  cfmakeraw(&raw);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // The kit's XOFF and XON stop and start what goes out. No XOFF is ever
  // sent to the kit: that would be a byte added to the KIT text.
  if (line.flow == FlowControl::XonXoff) raw.c_iflag |= IXON;
  raw.c_cflag &= ~FrameBits;
  raw.c_cflag |= (line.dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
  if (line.parity != 'N') raw.c_cflag |= PARENB;
  if (line.parity == 'O') raw.c_cflag |= PARODD;
  if (line.stopBits == 2) raw.c_cflag |= CSTOPB;
  if (line.flow == FlowControl::RtsCts) raw.c_cflag |= CRTSCTS;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  cfsetispeed(&raw, SpeedOf(line.baud));
  cfsetospeed(&raw, SpeedOf(line.baud));
  return raw;
}

// A driver takes what it can of the settings and says nothing of the rest:
// they are read back.
PortOutcome CheckLineTaken(const struct termios& asked, const LineSettings& line) {
  struct termios taken {};
  if (tcgetattr(Port.descriptor, &taken) != 0) return Failure(PortProblem::Unavailable, HostWords(errno));
  if (cfgetospeed(&taken) != cfgetospeed(&asked)) return Failure(PortProblem::UnsupportedRate);
  if ((taken.c_cflag & CRTSCTS) != (asked.c_cflag & CRTSCTS))
    return Failure(PortProblem::UnsupportedFrame, "RTS/CTS flow control");
  if ((taken.c_cflag & FrameBits) != (asked.c_cflag & FrameBits))
    return Failure(PortProblem::UnsupportedFrame, "the frame " + FrameText(line));
  return {};
}

// Exclusive for this program: the lock keeps out other programs that lock
// their ports (and a second hex2kit); TIOCEXCL keeps out later opens by
// anyone without privilege.
PortOutcome TakePort(const std::string& name) {
  if (flock(Port.descriptor, LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK ? Failure(PortProblem::Busy, BusyFix(name))
                                : Failure(PortProblem::Unavailable, HostWords(errno));
    // Without TIOCGEXCL the port is taken as not exclusive yet: an exclusive
    // port refuses the open of anyone without privilege.
#ifdef TIOCGEXCL
  int exclusive = 0;
  if (ioctl(Port.descriptor, TIOCGEXCL, &exclusive) == 0) Port.exclusiveFound = exclusive != 0;
#endif
  if (!Port.exclusiveFound) {
    Port.exclusiveSet = 1;  // before the change, so that no way out misses it
    if (ioctl(Port.descriptor, TIOCEXCL) != 0) Port.exclusiveSet = 0;
  }
  return {};
}

PortOutcome SetLine(const LineSettings& line) {
  const struct termios raw = RawLine(Port.found, line);
  Port.settingsChanged = 1;  // before the change, so that no way out misses it
  if (tcsetattr(Port.descriptor, TCSANOW, &raw) != 0) {
    const int error = errno;
    return error == EINVAL ? Failure(PortProblem::UnsupportedRate)
                           : Failure(PortProblem::Unavailable, HostWords(error));
  }
  tcflush(Port.descriptor, TCIFLUSH);  // whatever the kit sent before now
  return CheckLineTaken(raw, line);
}

// The port as it was found, with async-signal-safe calls only. Output the
// kit stopped with XOFF is started again: the next user of the port finds
// it as it was found.
void PutPortBack() {
  if (Port.descriptor < 0) return;
  if (Port.settingsChanged != 0) {
    tcflow(Port.descriptor, TCOON);
    tcsetattr(Port.descriptor, TCSANOW, &Port.found);
  }
  if (Port.exclusiveSet != 0) ioctl(Port.descriptor, TIOCNXCL);
}

long MillisSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// What is left of `millis` since `start`; -1 (no limit) stays -1.
int MillisLeft(int millis, const timespec& start) {
  if (millis < 0) return -1;
  const long left = millis - MillisSince(start);
  return left > 0 ? static_cast<int>(left) : 0;
}

enum class Woken : std::uint8_t { Ready, TimedOut, Interrupted, HungUp };

Woken WokenBy(const struct pollfd& watched) {
  const bool input = (watched.events & POLLIN) != 0 && (watched.revents & POLLIN) != 0;
  // Bytes that came before the hang-up are still read.
  if (!input && (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Woken::HungUp;
  return (watched.revents & watched.events) != 0 ? Woken::Ready : Woken::TimedOut;
}

// One wait for `events` (none: for time alone), `millis` at most (-1: no
// limit), ended at once by a stop signal.
Woken WaitOnce(short events, int millis) {
  struct pollfd watched = {Port.descriptor, events, 0};
  const int ready = PollLettingStopsIn(&watched, 1, millis);
  if (ready > 0) return WokenBy(watched);
  if (ready < 0 && errno == EINTR) return Woken::Interrupted;
  return Woken::TimedOut;
}

PortOutcome HungUp() { return Failure(PortProblem::LineLost, "the port hung up"); }

}  // namespace

PortOutcome PreparePort(const std::string& name, const LineSettings& line) {
  Port.descriptor = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Port.descriptor < 0) return OpenFailure(name, errno);
  struct stat status {};
  if (fstat(Port.descriptor, &status) != 0 || !S_ISCHR(status.st_mode))
    return Failure(PortProblem::NotSerial);
  if (tcgetattr(Port.descriptor, &Port.found) != 0) return Failure(PortProblem::NotSerial);
  // From here every way out puts the port back.
  JoinPutBack(PutPortBack);
  PortOutcome taken = TakePort(name);
  if (taken.problem != PortProblem::None) return taken;
  return SetLine(line);
}

void CloseSerialPort() {
  if (Port.descriptor < 0) return;
  PutPortBack();
  LeavePutBack(PutPortBack);
  close(Port.descriptor);  // the lock goes with it
  Port.descriptor = -1;
  Port.settingsChanged = 0;
  Port.exclusiveSet = 0;
  Port.exclusiveFound = false;
}

std::ptrdiff_t WriteToPort(const char* bytes, std::size_t count, PortOutcome& outcome) {
  const ssize_t written = write(Port.descriptor, bytes, count);
  if (written >= 0) return written;
  if (errno == EAGAIN || errno == EINTR) return 0;
  outcome = Failure(PortProblem::LineLost, HostWords(errno));
  return -1;
}

PortWait AwaitPort(PortEvent event, int millis, PortOutcome& outcome) {
  const timespec start = Now();
  const short events = event == PortEvent::Room ? POLLOUT : 0;
  for (int left = millis;; left = MillisLeft(millis, start)) {
    if (StopRequested()) return PortWait::Stopped;
    const Woken woken = WaitOnce(events, left);
    if (woken == Woken::HungUp) {
      outcome = HungUp();
      return PortWait::LineLost;
    }
    if (woken == Woken::Ready) return PortWait::Ready;
    if (woken == Woken::TimedOut && left == 0) break;
  }
  return event == PortEvent::Time ? PortWait::Ready : PortWait::TimedOut;
}

PortReadResult ReadFromPort(char* buffer, std::size_t capacity, int millis, PortOutcome& outcome) {
  const timespec start = Now();
  Woken woken = Woken::TimedOut;
  for (int left = millis;; left = MillisLeft(millis, start)) {
    if (StopRequested()) return {PortRead::Stopped, 0};
    // Raw with no minimum and no time: a read takes what is there, or 0.
    const ssize_t got = read(Port.descriptor, buffer, capacity);
    if (got > 0) return {PortRead::Bytes, static_cast<std::size_t>(got)};
    // Nothing to read where the wait said there was: a port hung up.
    if (got == 0 && woken == Woken::Ready) woken = Woken::HungUp;
    if (got < 0 && errno != EAGAIN && errno != EINTR) {
      outcome = errno == EIO ? HungUp() : Failure(PortProblem::LineLost, HostWords(errno));
      return {PortRead::LineLost, 0};
    }
    if (woken != Woken::HungUp && left == 0) return {PortRead::TimedOut, 0};
    if (woken != Woken::HungUp) woken = WaitOnce(POLLIN, left);
    if (woken == Woken::HungUp) {
      outcome = HungUp();
      return {PortRead::LineLost, 0};
    }
  }
}

std::size_t PortQueuedBytes() {
  int queued = 0;
  if (ioctl(Port.descriptor, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

bool FinishPortOutput(PortOutcome& outcome) {
  if (tcdrain(Port.descriptor) == 0) return true;
  outcome = Failure(PortProblem::LineLost, HostWords(errno));
  return false;
}

void DropPortOutput() { tcflush(Port.descriptor, TCOFLUSH); }

void DropPortInput() { tcflush(Port.descriptor, TCIFLUSH); }

std::intptr_t PortHostHandle() { return Port.descriptor; }
