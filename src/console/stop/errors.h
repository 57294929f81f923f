// The errors of the run and the ways the program ends: every failure is an
// error number on its way to the run-time stop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ErrorNumber {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int OutOfMemory = 7;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIOError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

// The fixed message of an error number; "Unprintable error" when it has none.
const char* ErrorMessage(int number);

// Every place that can stop the run has its own fixed code address, so the
// same fault always shows the same address. Each module keeps its offsets
// in its own range; the segment is the same for all.
inline constexpr std::uint16_t CodeSegment = 0x1F4B;

// A failure on its way to the run-time stop (or, in command-line mode, to
// the report for one file).
struct RunTimeError {
  int number;
  std::uint16_t address;
  std::string subject = {};  // the file or port it is about, as the host names it; "" when none
  std::string cause = {};    // plain words for it, where the fixed message says too little; or ""
};

// A break requested from outside (SIGINT; on the command line SIGTERM and
// SIGHUP too, break_signal.h), on its way out of the call stack to
// where the mode ends the run: "*Break*" on the screen, "interrupted" on the
// command line.
struct BreakStop {};

// The program's end on its way out of the call stack to main.
struct ProgramExit {
  int status;
};

// Ends the current run with error `number`, raised at `address`.
[[noreturn]] void RaiseError(int number, std::uint16_t address);
// The same for a failure about `subject`, a file or a port, that `cause`
// (when given) tells in plain words.
[[noreturn]] void RaiseErrorAbout(int number, std::uint16_t address, std::string_view subject,
                                  std::string_view cause = {});

// Runs `step`; a failure inside it that names no subject is about `subject`.
template <typename Step>
decltype(auto) FailuresAbout(std::string_view subject, Step&& step) {
  try {
    return step();
  } catch (RunTimeError& error) {
    if (error.subject.empty()) error.subject = subject;
    throw;
  }
}

// The run-time stop: the message, all files given up, the key wait when the
// console is not redirected, exit status 1.
[[noreturn]] void RunTimeStop(const RunTimeError& error);

// Ctrl-C: "*Break*" at the cursor, then as the run-time stop.
[[noreturn]] void BreakProgram();

// The normal end and every other way out: leaves through ProgramExit.
[[noreturn]] void EndProgram(int exitStatus);
