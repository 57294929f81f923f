/*
 * Prints what the checks found on standard error: as errors when `strict` refuses the file, as
 * warnings for a converted one.
 */
#include "driver/command_findings.h"

#include "check/check_report.h"
#include "check/hex_check.h"
#include "driver/command_output.h"

bool ChecksRefuse(std::string_view file, bool strict) {
  if (!strict || HexCheck.defects == 0) return false;
  PrintError(FindingsReport(file, DefectShown::AsError));
  return true;
}

void ReportConversionFindings(std::string_view file) {
  PrintError(FindingsReport(file, DefectShown::AsWarning));
}
