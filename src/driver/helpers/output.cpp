/*
 * Sends results, failures and warnings out as words or, when JsonLines() is on, failures and
 * warnings as JSON objects. Failures go through ReportAt or ReportProblem, which note the failure
 * before printing, because the JSON object takes its cause and exit status from that noted state.
 * Warnings go through PrintWarning, which notes nothing.
 */
#include "driver/helpers/output.h"

#include <cstdio>
#include <string>

#include "driver/helpers/json_lines.h"
#include "driver/helpers/stream_write.h"

namespace {
// The words for both streams pass through here, so this one call to VisibleText covers them all.
int Print(std::FILE* stream, std::string_view shown) { return WriteAll(stream, VisibleText(shown)); }

// A port's and a kit's problems name the port; the others a file.
std::string_view PlaceKey(Failure kind) {
  return kind == Failure::Port || kind == Failure::Kit ? "port" : "file";
}

void PrintJsonError(Failure kind, std::string_view place, std::string_view message,
                    std::uint64_t lineNumber = 0) {
  JsonObject line;
  // An empty place leaves the key out altogether; ReportProblem relies on this, as its message
  // names the place itself.
  if (!place.empty()) line[PlaceKey(kind)] = place;
  if (lineNumber != 0) line["line"] = lineNumber;
  line["error"] = message;
  // Cause and exit are read back from the noted failure and not from `kind`, which only picks the
  // name of the place's key. NoteFailure must therefore have run before.
  line["cause"] = FailureName(NotedFailure());
  line["exit"] = FailureStatus();
  PrintJsonLine(line);
}

// "FILE", or "FILE:LINE" when the line is known.
std::string PlaceText(std::string_view place, std::uint64_t lineNumber) {
  std::string text(place);
  return lineNumber == 0 ? text : text + ":" + std::to_string(lineNumber);
}

void ReportAt(Failure kind, std::string_view place, std::uint64_t lineNumber, std::string_view message) {
  NoteFailure(kind);
  if (JsonLines()) return PrintJsonError(kind, place, message, lineNumber);
  PrintError("hex2kit: " + PlaceText(place, lineNumber) + ": " + std::string(message) + "\n");
}

void PrintWarning(std::string_view key, std::string_view place, std::string_view message,
                  std::uint64_t lineNumber = 0) {
  // The caller passes the key, since a warning has no failure kind from which PlaceKey could
  // derive it.
  if (JsonLines()) {
    JsonObject line;
    line[key] = place;
    if (lineNumber != 0) line["line"] = lineNumber;
    line["warning"] = message;
    PrintJsonLine(line);
    return;
  }
  PrintError("hex2kit: " + PlaceText(place, lineNumber) + ": warning: " + std::string(message) + "\n");
}
}  // namespace

int PrintOut(std::string_view text) { return Print(stdout, text); }
void PrintError(std::string_view text) { Print(stderr, text); }

void ReportFailure(std::string_view file, std::string_view message) {
  ReportFailureOf(Failure::File, file, message);
}

void ReportFailureAtLine(std::string_view file, std::uint64_t line, std::string_view message) {
  ReportAt(Failure::File, file, line, message);
}

void ReportFailureOf(Failure kind, std::string_view file, std::string_view message) {
  ReportAt(kind, file, 0, message);
}

void ReportProblem(Failure kind, std::string_view message, bool bare) {
  NoteFailure(kind);
  if (JsonLines()) return PrintJsonError(kind, "", message);
  PrintError(std::string(bare ? "" : "hex2kit: ").append(message).append("\n"));
}

void ReportWarning(std::string_view file, std::string_view message, std::uint64_t line) {
  PrintWarning("file", file, message, line);
}

void ReportPortWarning(std::string_view port, std::string_view message) {
  PrintWarning("port", port, message);
}

int UsageError(std::string_view problem) {
  ReportProblem(Failure::Usage, problem);
  // With --json the error object stands alone; the hint is for a person reading the words.
  if (!JsonLines()) PrintError("Try 'hex2kit --help'.\n");
  return 2;
}
