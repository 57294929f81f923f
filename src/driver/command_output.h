// What the command line prints: results on standard output, failures on
// standard error, each as `hex2kit: FILE: message`.
#pragma once

#include <string_view>

// 0 when every byte reached standard output, else the host's error number.
int PrintOut(std::string_view text);
void PrintError(std::string_view text);
void ReportFailure(std::string_view file, std::string_view message);
