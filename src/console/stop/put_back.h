// Everything a way out must put back (the terminal or the console, the
// serial port, the temporary files), in one list that every way out runs:
// the normal end (exit, a return from main), a signal or control event that
// ends the process, a crash, std::terminate (signal_owner.h).
// Each owner puts its own thing back on its normal way and then leaves the
// list; what is still on it when the process ends some other way is put
// back from here.
#pragma once

// Async-signal-safe, safe to run from another thread and to run twice;
// each puts back its owner's thing at once, without allocating, and stands
// on its own: the order the routines run in is not promised.
using PutBackRoutine = void (*)();

// Adds `routine` to the list, once.
void JoinPutBack(PutBackRoutine routine);
// Takes it off the list.
void LeavePutBack(PutBackRoutine routine);

// Runs every routine on the list, each taken off first, so that none runs
// twice. Async-signal-safe.
void PutEverythingBack();

// The ways out every host has, taken over with the signals: std::terminate
// and the normal end run the list, and the temporary files are on it. The
// signal owner of each host calls these beside its own handlers.
void TakeCommonWaysOut();
void GiveBackCommonWaysOut();
