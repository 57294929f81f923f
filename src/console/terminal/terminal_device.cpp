// The console device on the host terminal: taking it over, showing the
// screen model, and giving it back as it was.
#include "console/terminal/terminal_device.h"

#include <langinfo.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/device.h"
#include "console/files/host_write.h"
#include "console/stop/errors.h"
#include "console/stop/put_back.h"
#include "console/stop/signal_owner_posix.h"
#include "console/stop/signal_wake.h"

TerminalState Terminal;
volatile std::sig_atomic_t RedrawRequested = 0;

namespace {

constexpr const char* ShowCursor = "\033[?25h";
// Attributes reset and the cursor on row 24, then a line end: the shell's
// prompt comes on row 25, under the frame, and the last screen stays in
// view; on a terminal of 24 rows the line end scrolls the frame up one row
// to make room for it.
constexpr const char* LeaveScreen = "\033[m\033[24;1H\r\n";

// Raw input, but with the signal keys: Ctrl-C (SIGINT) is the break key
// wherever the program is, and Ctrl-Z stops it as any terminal program.
void MakeRawMode(struct termios& mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

bool LocaleIsUtf8() {
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

PainterOptions HostPainterOptions() {
  const char* noColor = std::getenv("NO_COLOR");
  return {LocaleIsUtf8(), noColor != nullptr && noColor[0] != '\0'};
}

// The terminal's size; 0 x 0 when it reports none.
struct winsize TerminalSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return size;
}

// Row 25 is never written, so 24 rows show the whole program. A terminal
// that reports no size (0 x 0) is given the benefit of the doubt.
int ShownRows(const struct winsize& size) {
  if (size.ws_row == 0 && size.ws_col == 0) return ScreenRows;
  return std::min<int>(size.ws_row, ScreenRows);
}

void CheckTerminalSize() {
  const struct winsize size = TerminalSize();
  if (size.ws_col == 0 && size.ws_row == 0) return;
  if (size.ws_col >= ScreenColumns && size.ws_row >= FewestShownRows) return;
  std::fprintf(stderr, "hex2kit: the screen needs a terminal of at least %dx%d; this one is %dx%d\n",
               ScreenColumns, FewestShownRows, size.ws_col, size.ws_row);
  EndProgram(1);
}

void CloseAtExit() { CloseConsoleDevice(); }

void PaintAndWrite() {
  Terminal.output.clear();
  PaintScreen(Terminal.painter, Screen, Terminal.output);
  WriteToTerminal(Terminal.output.data(), Terminal.output.size());
}

// After a resize or a stop the terminal's screen is not known any more.
void RedrawWhenRequested() {
  if (RedrawRequested == 0) return;
  RedrawRequested = 0;
  ForgetShownScreen(Terminal.painter);
  Terminal.painter.shownRows = std::max(FewestShownRows, ShownRows(TerminalSize()));
}

// The terminal's own signals, while the device is open; each makes only
// async-signal-safe calls, the bytes they send prepared beforehand.
void OnResized() {
  RedrawRequested = 1;
  WakeFromSignal();
}

// Made again and redrawn on the return from a stop.
void OnContinued() {
  RedoTerminalChanges();
  RedrawRequested = 1;
  WakeFromSignal();
}

}  // namespace

Millis NowMillis() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Millis>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A terminal that takes nothing more is gone; there is nothing more to show.
void WriteToTerminal(const char* bytes, std::size_t length) {
  WriteAllToDescriptor(STDOUT_FILENO, bytes, length);
}

void OpenConsoleDevice() {
  if (Terminal.open) return;
  CheckTerminalSize();
  Terminal = TerminalState{};
  Terminal.painter.options = HostPainterOptions();
  Terminal.painter.shownRows = ShownRows(TerminalSize());
  RedrawRequested = 0;
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(CloseAtExit) == 0;
  CatchJobControl({UndoTerminalChanges, OnContinued, OnResized});
  JoinPutBack(RestoreConsoleAtOnce);
  ChangeTerminalMode(MakeRawMode);
  // The first paint hides the cursor, inside its frame.
  ChangeTerminalOutput("", ShowCursor);
  ChangeTerminalOutput("", LeaveScreen);
  Terminal.open = true;
  ShowScreen(ShowWhen::Now);
}

void CloseConsoleDevice() {
  if (!Terminal.open) return;
  ShowScreen(ShowWhen::Now);
  UndoTerminalChanges();
  ForgetTerminalChanges();
  LeavePutBack(RestoreConsoleAtOnce);
  ReleaseJobControl();
  Terminal.open = false;
}

// A CAN first: a signal may have cut an update short inside an escape
// sequence, and CAN ends it, so the terminal takes the undo as it is meant.
void RestoreConsoleAtOnce() {
  if (Terminal.open) WriteToTerminal("\030", 1);
  UndoTerminalChanges();
}

bool ConsoleDeviceIsOpen() { return Terminal.open; }

void ShowScreen(ShowWhen when) {
  if (!Terminal.open) return;
  RedrawWhenRequested();
  Millis now = NowMillis();
  if (when == ShowWhen::WhenDue && !UpdateIsDue(Terminal.pacing, now)) return;
  NoteUpdate(Terminal.pacing, now);
  PaintAndWrite();
}

void SoundBell() { WriteToTerminal("\a", 1); }

bool ConsoleIsRedirected() { return isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0; }
