/*
 * Writes each text by its length rather than up to a NUL, and flushes after it, so words on the
 * two streams come out in the order of the calls.
 */
#include "driver/command_output.h"

#include <cstdio>
#include <string>

namespace {
void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}
}  // namespace

void PrintOut(std::string_view text) { Print(stdout, text); }
void PrintError(std::string_view text) { Print(stderr, text); }

void ReportFailure(std::string_view file, std::string_view message) {
  std::string text = "hex2kit: ";
  text.append(file).append(": ").append(message).append("\n");
  PrintError(text);
}
