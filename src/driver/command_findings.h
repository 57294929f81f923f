// The checks' findings of a command-line conversion, on standard error.
#pragma once

#include <string_view>

// With `strict` (--strict: a defect fails the file instead of being a
// warning) and a defect in the file just read: prints the findings, defects
// as errors, and returns true; then no KIT file may be left for it.
bool ChecksRefuse(std::string_view file, bool strict);

// Prints the findings of the file just converted, in line order, each as a
// warning: they change neither the KIT bytes nor the exit status.
void ReportConversionFindings(std::string_view file);
