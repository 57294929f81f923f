// hex2kit FILE... and hex2kit -: the screen run's conversion with the echo
// off, reported on standard output and standard error.
#include "driver/command_convert.h"

#include <string>
#include <string_view>

#include "check/hex_check.h"
#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
#include "driver/command_findings.h"
#include "driver/command_output.h"
#include "driver/program_driver.h"
#include "state/program_state.h"

namespace {

// A fresh run with the echo off, as the screen run is after its questions.
void StartRun(std::string_view file) {
  ResetProgramState();
  Program.LineEnd = "\r\n";
  Program.HexFileName = file;
  Program.EchoOn = 0;
  StartHexCheck();
}

// The end steps of the screen run that touch the KIT file; the screen is
// not used here.
void FinishKitFile() {
  CloseKitLine("$");
  CloseAllFiles();
}

enum class FileOutcome : std::uint8_t { Converted, Interrupted, RefusedByChecks };

// Opens the files of `file` ("-": the standard streams) and converts it as
// the screen run does with the echo off. A break requested from outside
// (SIGINT, SIGTERM, SIGHUP) ends it: the command line has no screen to show
// "*Break*" on and no key to wait for.
FileOutcome ConvertFile(std::string_view file) {
  StartRun(file);
  if (file == "-") {
    OpenStandardInput(HexChannel);
    OpenStandardOutput(KitChannel);
    Program.PendingText = "$ ";
  } else {
    OpenFiles();
  }
  if (!ConvertRecordLines()) return FileOutcome::Interrupted;
  if (ChecksRefuse(file)) return FileOutcome::RefusedByChecks;
  FinishKitFile();
  ReportConversionFindings(file);
  return FileOutcome::Converted;
}

// Any stop inside gives up the files: no KIT file is left for this one.
bool ConvertGuarded(std::string_view file) {
  try {
    const FileOutcome outcome = ConvertFile(file);
    if (outcome == FileOutcome::Converted) return true;
    AbandonAllFiles();
    const bool interrupted = outcome == FileOutcome::Interrupted;
    ReportFailure(file, interrupted ? "interrupted" : "not converted: it has defects (--strict)");
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(file, ErrorMessage(error.number));
  }
  return false;
}

bool ConvertNamedFile(std::string_view file) {
  const std::string kitName = KitFileNameOf(file);
  // FILE.KIT would be its own KIT file: writing it would destroy the input.
  if (IsSameHostFile(std::string(file), kitName)) {
    ReportFailure(file, "would be replaced by its own KIT file " + kitName);
    return false;
  }
  if (!ConvertGuarded(file)) return false;
  PrintOut("OUTPUT IS IN THE FILE " + kitName + "\n");
  return true;
}

}  // namespace

int ConvertFiles(const CommandOptions& options) {
  const auto& files = options.files;
  SetFileNaming(FileNaming::Host);
  SetStrictChecks(options.strict);
  if (files.size() == 1 && files[0] == "-") return ConvertGuarded("-") ? 0 : 1;
  // The record loop stops at the next record, so no temporary file is left
  // beside a KIT file. Only for named files: a pipe being read could block
  // the loop, and "-" has no file to clean up.
  CatchBreakSignals();
  int status = 0;
  for (std::string_view file : files) {
    if (ConvertNamedFile(file)) continue;
    status = 1;
    if (BreakRequested()) break;  // the files after it are left alone
  }
  return status;
}
