// Standard error as a terminal on a POSIX host.
#include <sys/ioctl.h>
#include <unistd.h>

#include "send/progress_line.h"

namespace {
constexpr int UsualWidth = 80;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int StandardErrorWidth() {
  struct winsize size {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return UsualWidth;
  return size.ws_col;
}
