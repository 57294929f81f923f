// The fixed messages of the error numbers, and the failures and the end on
// their way out of the call stack (caught where a mode ends the run).
#include "console/stop/errors.h"

#include <array>

namespace {
struct NumberedMessage {
  int number;
  const char* message;
};

constexpr std::array Messages{
    NumberedMessage{ErrorNumber::IllegalFunctionCall, "Illegal function call"},
    NumberedMessage{ErrorNumber::OutOfMemory, "Out of memory"},
    NumberedMessage{ErrorNumber::FileNotFound, "File not found"},
    NumberedMessage{ErrorNumber::DeviceIOError, "Device I/O error"},
    NumberedMessage{ErrorNumber::DiskFull, "Disk full"},
    NumberedMessage{ErrorNumber::InputPastEnd, "Input past end of file"},
    NumberedMessage{ErrorNumber::BadFileName, "Bad file name"},
    NumberedMessage{ErrorNumber::TooManyFiles, "Too many files"},
    NumberedMessage{ErrorNumber::DeviceUnavailable, "Device unavailable"},
    NumberedMessage{ErrorNumber::PermissionDenied, "Permission denied"},
    NumberedMessage{ErrorNumber::DiskNotReady, "Disk not ready"},
    NumberedMessage{ErrorNumber::PathFileAccessError, "Path/File access error"},
    NumberedMessage{ErrorNumber::PathNotFound, "Path not found"},
};
}  // namespace

const char* ErrorMessage(int number) {
  for (const NumberedMessage& entry : Messages)
    if (entry.number == number) return entry.message;
  return "Unprintable error";
}

void RaiseError(int number, std::uint16_t address) { throw RunTimeError{number, address}; }

void RaiseErrorAbout(int number, std::uint16_t address, std::string_view subject, std::string_view cause) {
  throw RunTimeError{number, address, std::string(subject), std::string(cause)};
}

void EndProgram(int exitStatus) { throw ProgramExit{exitStatus}; }
