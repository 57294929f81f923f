// hex2kit FILE..., hex2kit -o KIT FILE and hex2kit -: the screen run's
// conversion with the echo off, reported on standard output and standard
// error.
#include "driver/command_convert.h"

#include <sys/stat.h>

#include <csignal>
#include <string>
#include <string_view>

#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
#include "driver/command_kit_name.h"
#include "driver/command_output.h"
#include "state/program_state.h"

namespace {

// What one FILE becomes: "-" is standard input or standard output.
struct FileJob {
  std::string_view hexFile;
  std::string kitFile;
};

// A fresh run with the echo off, as the screen run is after its questions.
void StartRun(const FileJob& job) {
  ResetProgramState();
  Program.LineEnd = "\r\n";
  Program.HexFileName = job.hexFile;
  Program.KitFileName = job.kitFile;
  Program.EchoOn = 0;
}

// As OpenFiles does: the HEX file first, so that a HEX file that cannot be
// read stops the run before any KIT file exists.
void OpenJobFiles(const FileJob& job) {
  if (job.hexFile == "-")
    OpenStandardInput(HexChannel);
  else
    OpenForReading(HexChannel, job.hexFile);
  if (job.kitFile == "-")
    OpenStandardOutput(KitChannel);
  else
    OpenForWriting(KitChannel, job.kitFile);
  Program.PendingText = "$ ";
}

// The end steps of the screen run that touch the KIT file; the screen is
// not used here.
void FinishKitFile() {
  CloseKitLine("$");
  CloseAllFiles();
}

// A KIT file that is the HEX file itself: writing it would destroy the input.
bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class FileOutcome : std::uint8_t { Converted, Interrupted };

// Converts one FILE as the screen run does with the echo off. A break
// requested from outside (SIGINT, SIGTERM, SIGHUP) ends it: the command line
// has no screen to show "*Break*" on and no key to wait for.
FileOutcome ConvertFile(const FileJob& job) {
  StartRun(job);
  OpenJobFiles(job);
  if (!ConvertRecordLines()) return FileOutcome::Interrupted;
  FinishKitFile();
  return FileOutcome::Converted;
}

// Any stop inside gives up the files: no KIT file is left for this one.
bool ConvertGuarded(const FileJob& job) {
  try {
    if (ConvertFile(job) == FileOutcome::Converted) return true;
    AbandonAllFiles();
    ReportFailure(job.hexFile, "interrupted");
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(job.hexFile, ErrorMessage(error.number));
  }
  return false;
}

bool ConvertJob(const FileJob& job) {
  const bool named = job.hexFile != "-" && job.kitFile != "-";
  if (named && IsSameFile(std::string(job.hexFile), job.kitFile)) {
    ReportFailure(job.hexFile, "would be replaced by its own KIT file " + job.kitFile);
    return false;
  }
  if (!ConvertGuarded(job)) return false;
  // Standard output that carries the KIT text carries nothing else.
  if (job.kitFile != "-") PrintOut("OUTPUT IS IN THE FILE " + job.kitFile + "\n");
  return true;
}

// -o names the KIT file; else "-" goes to standard output and a named FILE
// to the KIT file beside it.
FileJob JobFor(std::string_view file, std::string_view output) {
  if (!output.empty()) return {file, std::string(output)};
  return {file, file == "-" ? std::string("-") : KitNameOfPath(file)};
}

void OnBreakSignal(int) { RequestBreak(); }

// The record loop stops at the next record, so no temporary file is left
// beside a KIT file. Only for named HEX files: a pipe being read could block
// the loop.
void CatchBreakSignals() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace

int ConvertFiles(const CommandOptions& options) {
  SetFileNaming(FileNaming::Host);
  const bool standardInput = options.files.size() == 1 && options.files[0] == "-";
  if (!standardInput) CatchBreakSignals();
  int status = 0;
  for (std::string_view file : options.files) {
    if (ConvertJob(JobFor(file, options.output))) continue;
    status = 1;
    if (BreakRequested()) break;  // the files after it are left alone
  }
  return status;
}
