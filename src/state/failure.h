// What kind of failure a command-line run met, for its exit status: each
// place that reports a port's or a kit's problem notes its kind here, and a
// mode that fails returns FailureStatus() rather than judging the kind
// itself.
#pragma once

#include <cstdint>
#include <string_view>

enum class Failure : std::uint8_t {
  File = 1,   // a file, a conversion or a check
  Usage = 2,  // the command line
  Port = 3,   // the port could not be used: missing, busy, no permission, gone, a rate it refuses
  Kit = 4,    // the kit refused or did not answer
};

// The first failure noted decides: what came after it came of it.
void NoteFailure(Failure kind);
// The exit status of a failed run: that of the failure noted, 1 when none was.
int FailureStatus();
// The kind noted; Failure::File when none was.
Failure NotedFailure();
// "file", "usage", "port", "kit".
std::string_view FailureName(Failure kind);
// As at the start of a run.
void ForgetFailure();
