// hex2kit FILE..., hex2kit -o KIT FILE and hex2kit -: the screen run's
// conversion with the echo off, reported on standard output and standard
// error.
#include "driver/command_convert.h"

#include <string>
#include <string_view>
#include <vector>

#include "check/check_state.h"
#include "check/hex_check.h"
#include "console/files/host_errors.h"
#include "console/stop/signal_owner.h"
#include "console/system.h"
#include "convert/blocks/block_loop.h"
#include "convert/kit_writer.h"
#include "driver/helpers/error_text.h"
#include "driver/helpers/findings.h"
#include "driver/helpers/hex_input.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/kit_name.h"
#include "driver/helpers/output.h"
#include "state/program_state.h"

namespace {

// What one FILE becomes: "-" is standard input or standard output.
struct FileJob {
  std::string_view hexFile;
  std::string kitFile;
  bool strict = false;  // --strict: a defect fails the file
};

// Each FILE is a run of its own, from a fresh state with the echo off, as
// the screen run is after its questions.
void StartRun(const FileJob& job) {
  Program = ProgramState{};
  Program.LineEnd = "\r\n";
  Program.HexFileName = job.hexFile;
  Program.KitFileName = job.kitFile;
  StartHexCheck();
}

// As OpenFiles does: the HEX file first, so that a HEX file that cannot be
// read stops the run before any KIT file exists.
void OpenJobFiles(const FileJob& job) {
  OpenHexInput(job.hexFile);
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

enum class FileOutcome : std::uint8_t { Converted, Failed, Interrupted };

// Converts one FILE as the screen run does with the echo off, and reports
// what the checks found. Returns false when --strict refuses the file for
// its defects; the KIT file is then still to be given up.
bool ConvertFile(const FileJob& job) {
  StartRun(job);
  OpenJobFiles(job);
  ConvertRecordLinesInBlocks(PlanBlocksForHexFile());
  if (ChecksRefuse(job.hexFile, job.strict)) return false;
  FinishKitFile();
  ReportConversionFindings(job.hexFile);
  return true;
}

// Any stop inside gives up the files: no KIT file is left for this one. A
// break (SIGINT, SIGTERM, SIGHUP) ends it at once: the command line has no
// screen to show "*Break*" on and no key to wait for.
FileOutcome ConvertGuarded(const FileJob& job) {
  try {
    if (ConvertFile(job)) return FileOutcome::Converted;
    AbandonAllFiles();
    ReportFailure(job.hexFile, "not converted: it has defects (--strict)");
    return FileOutcome::Failed;
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportConversionStop(job.hexFile, error.number, FailureMessage(error, job.hexFile));
    return FileOutcome::Failed;
  } catch (const BreakStop&) {
    AbandonAllFiles(AbandonCause::Break);
    ReportFailure(job.hexFile, "interrupted");
    return FileOutcome::Interrupted;
  }
}

// The line that names the KIT file, or with --json {"file","kit","lines"}
// (the KIT lines of data). 0 when it was all written, else the host's error.
int PrintConverted(const FileJob& job) {
  if (!JsonLines()) return PrintOut("OUTPUT IS IN THE FILE " + job.kitFile + "\n");
  JsonObject line;
  line["file"] = job.hexFile;
  line["kit"] = job.kitFile;
  line["lines"] = HexCheck.kitLines;
  return PrintJsonLine(line);
}

FileOutcome ConvertJob(const FileJob& job) {
  const bool named = job.hexFile != "-" && job.kitFile != "-";
  // A KIT file that is the HEX file itself: writing it would destroy the input.
  if (named && IsSameHostFile(std::string(job.hexFile), job.kitFile)) {
    ReportFailure(job.hexFile, "would be replaced by its own KIT file " + job.kitFile);
    return FileOutcome::Failed;
  }
  const FileOutcome outcome = ConvertGuarded(job);
  // Standard output that carries the KIT text carries nothing else.
  if (outcome != FileOutcome::Converted || job.kitFile == "-") return outcome;
  // The line that names the KIT file is the result: lost, it is a failure.
  if (const int failure = PrintConverted(job)) {
    ReportFailure("standard output", ErrorMessage(ErrorNumberOfHostError(failure)));
    return FileOutcome::Failed;
  }
  return FileOutcome::Converted;
}

// Two FILEs of one command line never write one KIT file: the later one is
// refused, naming the earlier.
bool SharesKitFile(const FileJob& job, const std::vector<FileJob>& earlier) {
  if (job.kitFile == "-") return false;
  for (const FileJob& before : earlier) {
    if (before.kitFile != job.kitFile && !IsSameHostFile(before.kitFile, job.kitFile)) continue;
    ReportFailure(job.hexFile, "not converted: its KIT file " + job.kitFile + " is that of " +
                                   std::string(before.hexFile));
    return true;
  }
  return false;
}

}  // namespace

std::string ConvertUsageProblem(const Settings& settings) {
  if (settings.files.empty()) return "no FILE given";
  if (settings.files.size() > 1)
    for (std::string_view file : settings.files)
      if (file == "-") return "- reads standard input and stands alone";
  if (!settings.output.empty() && settings.files.size() > 1) return "-o names the KIT file of a single FILE";
  if (settings.json && (settings.output == "-" || (settings.output.empty() && settings.files[0] == "-")))
    return "--json cannot be used with KIT text on standard output; give -o KIT";
  return {};
}

int ConvertFiles(const Settings& settings) {
  SetKitMemory(settings.memory);
  // SIGINT, SIGTERM and SIGHUP break the file being converted.
  const StopMeaningScope stops(StopMeaning::Break);
  int status = 0;
  std::vector<FileJob> earlier;
  for (std::string_view file : settings.files) {
    FileJob job{file, KitFileOf(file, settings.output), settings.strict};
    const FileOutcome outcome = SharesKitFile(job, earlier) ? FileOutcome::Failed : ConvertJob(job);
    earlier.push_back(std::move(job));
    if (outcome == FileOutcome::Converted) continue;
    status = 1;
    if (outcome == FileOutcome::Interrupted) break;  // the files after it are left alone
  }
  return status;
}
