/*
 * Keeps one failure kind in unlocked file-wide state until ForgetFailure clears it, and gives it
 * back as a status or name.
 */
#include "state/failure.h"

namespace {
bool Noted = false;
Failure Kind = Failure::File;
}  // namespace

void NoteFailure(Failure kind) {
  if (Noted) return;
  Noted = true;
  Kind = kind;
}

// The enumerator's value is the exit status: Port gives 3.
int FailureStatus() { return static_cast<int>(NotedFailure()); }

Failure NotedFailure() { return Noted ? Kind : Failure::File; }

std::string_view FailureName(Failure kind) {
  switch (kind) {
    case Failure::File:
      break;
    case Failure::Usage:
      return "usage";
    case Failure::Port:
      return "port";
    case Failure::Kit:
      return "kit";
  }
  return "file";
}

void ForgetFailure() {
  Noted = false;
  Kind = Failure::File;
}
