/*
 * Turns the results that the checks left in HexCheck into printed findings, refusals and stop
 * messages, so these functions are of use only after the file in question has been read.
 * ReportCheckFindings is the common printer behind the strict refusal and the conversion warnings.
 * NamedStop decides for both stop reports whether the checks' own line and cause can be given.
 */
#include "driver/helpers/findings.h"

#include "check/check_report.h"
#include "check/hex_check.h"
#include "console/system.h"
#include "driver/helpers/check_json.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/output.h"

void ReportCheckFindings(std::string_view file, DefectShown shown) {
  // The JSON form is not passed `shown`: the choice between error and warning shapes only the
  // words.
  if (JsonLines()) return PrintFindingsJson(file);
  PrintError(FindingsReport(file, shown));
}

bool ChecksRefuse(std::string_view file, bool strict) {
  if (!strict || HexCheck.defects == 0) return false;
  ReportCheckFindings(file, DefectShown::AsError);
  return true;
}

void ReportConversionFindings(std::string_view file) { ReportCheckFindings(file, DefectShown::AsWarning); }

namespace {
// Only a stop the checks can explain: the conversion stops with this one on
// a line it cannot read.
bool NamedStop(int errorNumber) {
  return errorNumber == ErrorNumber::IllegalFunctionCall && ChecksNameTheStop();
}
}  // namespace

void ReportConversionStop(std::string_view file, int errorNumber, std::string_view message) {
  // StopLine and StopMessage are used only once NamedStop has held; any other stop falls back to
  // the caller's message without a line.
  if (!NamedStop(errorNumber)) return ReportFailure(file, message);
  ReportFailureAtLine(file, StopLine(), StopMessage(ErrorMessage(errorNumber)));
}

std::string ScreenStopNote(std::string_view hostPath, int errorNumber) {
  if (!NamedStop(errorNumber)) return "";
  return "hex2kit: " + StopText(hostPath, ErrorMessage(errorNumber)) + "\n";
}

bool KitMemoryRefuses(std::string_view file) {
  if (HexCheck.outsideMemory == 0) return false;
  ReportFailure(file, "not sent: data of the KIT file lies outside the kit's memory " + HexCheck.memory.text);
  return true;
}
