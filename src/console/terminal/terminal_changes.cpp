// Every change made to the terminal, with what undoes it, recorded before
// it is made: the termios settings (raw mode by tcsetattr, the settings
// found kept for the undo) and escape sequences with the ones that undo
// them (the cursor shown again, the attributes reset and the cursor put
// under the frame). Each way out (the close, exit, a fatal signal, SIGTSTP)
// runs the same undo, and SIGCONT makes the changes again.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "console/terminal/terminal_device.h"

namespace {

struct TerminalChange {
  bool isMode = false;
  struct termios before {};
  struct termios after {};
  char apply[24] = {};
  char undo[24] = {};
  volatile std::sig_atomic_t inForce = 0;
};

constexpr int MostChanges = 8;
TerminalChange Changes[MostChanges];
volatile std::sig_atomic_t ChangeCount = 0;

void CopyBytes(char (&into)[24], const char* bytes) {
  std::size_t length = std::min(std::strlen(bytes), sizeof into - 1);
  std::memcpy(into, bytes, length);
  into[length] = '\0';
}

TerminalChange* NewChange() {
  if (ChangeCount == MostChanges) return nullptr;
  TerminalChange* change = &Changes[ChangeCount];
  *change = TerminalChange{};
  return change;
}

// Makes or undoes one change with async-signal-safe calls only.
void PutInForce(TerminalChange& change, bool makeIt) {
  change.inForce = makeIt ? 1 : 0;
  if (change.isMode) {
    tcsetattr(STDIN_FILENO, TCSANOW, makeIt ? &change.after : &change.before);
    return;
  }
  const char* bytes = makeIt ? change.apply : change.undo;
  WriteToTerminal(bytes, std::strlen(bytes));
}

}  // namespace

bool ChangeTerminalMode(void (*makeMode)(struct termios&)) {
  TerminalChange* change = NewChange();
  if (change == nullptr || tcgetattr(STDIN_FILENO, &change->before) != 0) return false;
  change->isMode = true;
  change->after = change->before;
  makeMode(change->after);
  ChangeCount = ChangeCount + 1;
  PutInForce(*change, true);
  return true;
}

void ChangeTerminalOutput(const char* apply, const char* undo) {
  TerminalChange* change = NewChange();
  if (change == nullptr) return;
  CopyBytes(change->apply, apply);
  CopyBytes(change->undo, undo);
  ChangeCount = ChangeCount + 1;
  PutInForce(*change, true);
}

void UndoTerminalChanges() {
  for (int index = ChangeCount - 1; index >= 0; --index)
    if (Changes[index].inForce != 0) PutInForce(Changes[index], false);
}

void RedoTerminalChanges() {
  for (int index = 0; index < ChangeCount; ++index)
    if (Changes[index].inForce == 0) PutInForce(Changes[index], true);
}

void ForgetTerminalChanges() { ChangeCount = 0; }
