// hex2kit FILE... and hex2kit -: the screen run's conversion with the echo
// off, reported on standard output and standard error.
#include "driver/command_convert.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "console/files/host_errors.h"
#include "console/stop/ending_signals.h"
#include "console/system.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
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
}

// The end steps of the screen run that touch the KIT file; the screen is
// not used here.
void FinishKitFile() {
  CloseKitLine("$");
  CloseAllFiles();
}

// FILE.KIT would be its own KIT file: writing it would destroy the input.
bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class FileOutcome : std::uint8_t { Converted, Failed, Interrupted };

// Opens the files of `file` ("-": the standard streams) and converts it as
// the screen run does with the echo off.
void ConvertFile(std::string_view file) {
  StartRun(file);
  if (file == "-") {
    OpenStandardInput(HexChannel);
    OpenStandardOutput(KitChannel);
    Program.PendingText = "$ ";
  } else {
    OpenFiles();
  }
  ConvertRecordLines();
  FinishKitFile();
}

// Any stop inside gives up the files: no KIT file is left for this one. A
// break (SIGINT, SIGTERM, SIGHUP) ends it at once: the command line has no
// screen to show "*Break*" on and no key to wait for.
FileOutcome ConvertGuarded(std::string_view file) {
  try {
    ConvertFile(file);
    return FileOutcome::Converted;
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(file, ErrorMessage(error.number));
    return FileOutcome::Failed;
  } catch (const BreakStop&) {
    AbandonAllFiles();
    ReportFailure(file, "interrupted");
    return FileOutcome::Interrupted;
  }
}

FileOutcome ConvertNamedFile(std::string_view file) {
  const std::string kitName = KitFileNameOf(file);
  if (IsSameFile(std::string(file), kitName)) {
    ReportFailure(file, "would be replaced by its own KIT file " + kitName);
    return FileOutcome::Failed;
  }
  const FileOutcome outcome = ConvertGuarded(file);
  if (outcome != FileOutcome::Converted) return outcome;
  // The line that names the KIT file is the result: lost, it is a failure.
  if (const int failure = PrintOut("OUTPUT IS IN THE FILE " + kitName + "\n")) {
    ReportFailure("standard output", ErrorMessage(ErrorNumberOfHostError(failure)));
    return FileOutcome::Failed;
  }
  return FileOutcome::Converted;
}

// The signals are caught for the run and given back at its end.
struct EndingSignalsCaught {
  EndingSignalsCaught() { CatchEndingSignals(BreakSignals::InterruptTerminateHangUp); }
  EndingSignalsCaught(const EndingSignalsCaught&) = delete;
  EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;
  ~EndingSignalsCaught() { ReleaseEndingSignals(); }
};

}  // namespace

int ConvertFiles(const CommandOptions& options) {
  const auto& files = options.files;
  SetFileNaming(FileNaming::Host);
  const EndingSignalsCaught caught;
  if (files.size() == 1 && files[0] == "-") return ConvertGuarded("-") == FileOutcome::Converted ? 0 : 1;
  int status = 0;
  for (std::string_view file : files) {
    const FileOutcome outcome = ConvertNamedFile(file);
    if (outcome == FileOutcome::Converted) continue;
    status = 1;
    if (outcome == FileOutcome::Interrupted) break;  // the files after it are left alone
  }
  return status;
}
