// The keyboard as the program sees it: polled keys, awaited keys, the bell.
#include "console/screen/key_wait.h"

#include <string>

#include "console/console.h"
#include "console/device.h"
#include "console/stop/errors.h"

PcKey WaitForKey() {
  // Output may so far have been shown only when due, so it is forced out before the program
  // blocks.
  ShowScreen(ShowWhen::Now);
  PcKey key;
  do key = ReadDeviceKey(KeyWait::Wait);
  while (key.kind == KeyKind::None);
  return key;
}

std::string PollKey() {
  ShowScreen(ShowWhen::Now);
  PcKey key = ReadDeviceKey(KeyWait::NoWait);
  switch (key.kind) {
    case KeyKind::Ordinary:
      return std::string(1, static_cast<char>(key.code));
    case KeyKind::Extended:
      // The NUL in front tells an extended key from an ordinary one. The string is two characters
      // long, so callers must go by its size.
      return std::string{'\0', static_cast<char>(key.code)};
    case KeyKind::Break:
      BreakProgram();
    case KeyKind::None:
      break;
  }
  return {};
}

std::uint8_t WaitKey() {
  PcKey key = WaitForKey();
  if (key.kind == KeyKind::Break) BreakProgram();
  // An extended key gives 0 here, and its scan code is lost.
  return key.kind == KeyKind::Ordinary ? key.code : 0;
}

void Beep() { SoundBell(); }
