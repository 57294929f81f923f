// The one owner of the signals (on Windows, of the console's control
// events). The rest of the program never sees a handler: it asks what a
// stop signal means for the length of a scope, looks at StopRequested, and
// puts what it changes on the put-back list (put_back.h).
//
// The stop signals are SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C and
// Ctrl-Break (as SIGINT) and closing the console, logging off and shutting
// down (as SIGTERM). Every other signal whose default is to end the process
// (and a crash) puts everything back and ends the process as the signal
// would. A SIGPIPE or SIGXFSZ brought on by a write of this process ends
// nothing: the write fails and reports its error.
// One implementation per host: signal_owner_posix.cpp, signal_owner_windows.cpp.
#pragma once

#include <cstdint>

enum class StopMeaning : std::uint8_t {
  // The screen run: SIGINT is a break (break_signal.h); SIGTERM and SIGHUP
  // end the process as they would.
  BreakOnInterrupt,
  // The command line: each is a break, and the file is reported interrupted.
  Break,
  // The serial port in use: each stops the wait on it at once, and which one
  // came is kept (CaughtStopSignal). They are held back but inside the
  // port's waits, so none is lost between a look and the wait after it.
  StopPort,
};

// What the stop signals mean for the length of the scope. The outermost
// scope takes the signals over and, at its end, gives them back as they
// were found; from the first one on, the normal end of the process puts
// back what is still on the list.
class StopMeaningScope {
 public:
  explicit StopMeaningScope(StopMeaning meaning);
  StopMeaningScope(const StopMeaningScope&) = delete;
  StopMeaningScope& operator=(const StopMeaningScope&) = delete;
  ~StopMeaningScope();

 private:
  StopMeaning previous_;
};

// A stop signal came in this StopPort scope, or a break was requested.
bool StopRequested();
// The stop signal that came in this StopPort scope; 0 when none did.
int CaughtStopSignal();

// Puts everything back and ends the process as `signal` would: the one way
// a signal ends the process, from a handler or from the program.
[[noreturn]] void EndBySignal(int signal);

// Holds every catchable signal back for a few calls that must not be seen
// half done by a handler (a temporary file named and put in place); they
// come in when let in. Not nested.
void HoldSignals();
void LetSignalsIn();

// For a program that runs inside another that owns the signals (a fuzzer,
// which finds hangs by its alarm and crashes by its handlers): from now on
// no scope takes a signal over, so no signal is a stop.
void LeaveSignalsToTheHost();

// Called first by a thread started only to compute: the signals that come
// from outside are left to the program's other threads, whose waits and
// looks at the break are the ones that must see them; a crash of the thread
// itself is still caught. Nothing on Windows, whose control events come on
// a thread of their own.
void LeaveSignalsToOtherThreads();
