#include "driver/helpers/output.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
// 0, or the error number of the write that failed.
int Print(std::FILE* stream, std::string_view shown) {
  const std::string text = VisibleText(shown);
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  const bool flushed = std::fflush(stream) == 0;
  if (written && flushed) return 0;
  const int failure = errno != 0 ? errno : EIO;
  std::clearerr(stream);
  return failure;
}
}  // namespace

int PrintOut(std::string_view text) { return Print(stdout, text); }
void PrintError(std::string_view text) { Print(stderr, text); }

void ReportFailure(std::string_view file, std::string_view message) {
  std::string text = "hex2kit: ";
  text.append(file).append(": ").append(message).append("\n");
  PrintError(text);
}

void ReportFailureOf(Failure kind, std::string_view file, std::string_view message) {
  NoteFailure(kind);
  ReportFailure(file, message);
}

int UsageError(std::string_view problem) {
  NoteFailure(Failure::Usage);
  PrintError(std::string("hex2kit: ").append(problem).append("\n"));
  PrintError("Try 'hex2kit --help'.\n");
  return 2;
}
