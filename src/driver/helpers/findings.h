// The checks' findings of a command-line conversion, on standard error.
#pragma once

#include <string>
#include <string_view>

#include "check/check_report.h"

// The findings of the file just read, in line order: words on standard
// error, or with --json an object each on standard output.
void ReportCheckFindings(std::string_view file, DefectShown shown);

// With `strict` (--strict: a defect fails the file instead of being a
// warning) and a defect in the file just read: prints the findings, defects
// as errors, and returns true; then no KIT file may be left for it.
bool ChecksRefuse(std::string_view file, bool strict);

// Prints the findings of the file just converted, in line order, each as a
// warning: they change neither the KIT bytes nor the exit status.
void ReportConversionFindings(std::string_view file);

// A run-time stop of the file just converted, on standard error, with the
// line and the cause when the checks name them; else `message`.
void ReportConversionStop(std::string_view file, int errorNumber, std::string_view message);

// The same words for the line below the frame after a screen run's stop;
// empty when the checks name no line for it.
std::string ScreenStopNote(std::string_view hostPath, int errorNumber);

// Before a send of the file just converted: when its KIT data lies outside
// the kit's memory (--memory), says so and returns true; nothing may be
// sent then.
bool KitMemoryRefuses(std::string_view file);
