// Placeholder bodies until the system services land; delete with them.
#include "console/system.h"

const char* ErrorMessage(int) { return "Unprintable error"; }
void RaiseError(int number, std::uint16_t address) { throw RunTimeError{number, address}; }
// The error's number and address are dropped; the program ends with status 1 whichever error it
// was.
void RunTimeStop(const RunTimeError&) { EndProgram(1); }
void BreakProgram() { EndProgram(1); }
// Leaves by throwing, so code after a call never runs and a caller further out has to catch
// ProgramExit.
void EndProgram(int exitStatus) { throw ProgramExit{exitStatus}; }
void SetFileNaming(FileNaming) {}
void OpenForReading(int, std::string_view) {}
void OpenForWriting(int, std::string_view) {}
void OpenStandardInput(int) {}
void OpenStandardOutput(int) {}
// True from the start, so a loop that tests this before ReadLine runs zero times.
bool AtEnd(int) { return true; }
void ReadLine(int, std::string& line) { line.clear(); }
void WriteToFile(int, std::string_view) {}
void CloseFile(int) {}
void CloseAllFiles() {}
void AbandonAllFiles() {}
void DeleteFiles(std::string_view) {}
void RunShellCommand(std::string_view) {}
