// hex2kit --check FILE...: the findings of each file on standard error, in
// line order, and its summary line on standard output (with --json, all of
// it as objects on standard output). Nothing is written, so a signal may
// end the run as it would any reader.
#include "driver/command_check.h"

#include <string_view>

#include "check/check_reading.h"
#include "check/check_report.h"
#include "check/hex_check.h"
#include "console/system.h"
#include "driver/helpers/check_json.h"
#include "driver/helpers/findings.h"
#include "driver/helpers/hex_input.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/output.h"

namespace {

// Returns whether the file was read and has no defect.
bool CheckFile(std::string_view file) {
  try {
    OpenHexInput(file);
    CheckWholeFile(HexChannel);
    CloseAllFiles();
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(file, ErrorMessage(error.number));
    return false;
  }
  ReportCheckFindings(file, DefectShown::AsError);
  if (JsonLines())
    PrintSummaryJson(file);
  else
    PrintOut(CheckSummary(file));
  return HexCheck.defects == 0;
}

}  // namespace

std::string CheckUsageProblem(const Settings& settings) {
  return settings.files.empty() ? "--check needs a FILE" : "";
}

int CheckFiles(const Settings& settings) {
  SetKitMemory(settings.memory);
  int status = 0;
  for (std::string_view file : settings.files)
    if (!CheckFile(file)) status = 1;
  return status;
}
