#include "driver/command_findings.h"

#include "check/check_report.h"
#include "check/hex_check.h"
#include "driver/command_output.h"

namespace {
bool StrictChecks = false;
}  // namespace

void SetStrictChecks(bool strict) { StrictChecks = strict; }

bool ChecksRefuse(std::string_view file) {
  if (!StrictChecks || HexCheck.defects == 0) return false;
  PrintError(FindingsReport(file, DefectShown::AsError));
  return true;
}

void ReportConversionFindings(std::string_view file) {
  PrintError(FindingsReport(file, DefectShown::AsWarning));
}
