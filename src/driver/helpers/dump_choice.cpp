/*
 * Judges the arguments of the dump modes and turns a dump's end into words and a failure kind.
 * DumpFailureText and DumpFailureKind both go by the same DumpEnd, so a new end needs a look at
 * both.
 */
#include "driver/helpers/dump_choice.h"

#include "console/hex_text.h"
#include "driver/helpers/output.h"
#include "receive/dump_text.h"
#include "serial/port_messages.h"

std::string DumpUsageProblem(const Settings& settings, std::string_view mode) {
  // After a send the list also holds what was sent, so the count of files is not judged; the port
  // is needed in either case.
  const bool afterSend = settings.mode == CommandMode::Send;
  if (!afterSend && settings.files.size() != 1) return std::string(mode) + " takes [PORT] and one FILE";
  if (settings.port.empty()) return std::string(mode) + " needs a PORT";
  return {};
}

std::string DumpFailureText(const DumpOutcome& outcome, const DumpReader& reader, const DumpAsk& ask,
                            const LineSettings& line) {
  switch (outcome.end) {
    case DumpEnd::NoAnswer:
      return "no dump came within " + std::to_string(ask.idleMillis) + " ms of typing '" +
             ShownLine(ask.typed) + "'";
    case DumpEnd::TooLarge:
      // The shift by 20 divides by 1,048,576, which gives whole MiB with any remainder dropped.
      return "the dump gave more than " + std::to_string(DumpBytesMost) + " bytes (" +
             std::to_string(DumpBytesMost >> 20) + " MiB), more than any kit's memory";
    case DumpEnd::BadLine:
      return "line " + std::to_string(reader.failedLine) + " of the dump: " + reader.problem + ": " +
             reader.failedText;
    case DumpEnd::Interrupted:
      return "interrupted";
    case DumpEnd::LineLost:
      return PortProblemText(outcome.port, line);
    // A complete dump has no failure words; it is listed so that every end has its case, and falls
    // to the general text below.
    case DumpEnd::Complete:
      break;
  }
  return "failed";
}

Failure DumpFailureKind(DumpEnd end) {
  if (end == DumpEnd::LineLost) return Failure::Port;
  if (end == DumpEnd::Interrupted) return Failure::File;  // a stop asked: no fault of the kit's
  if (end == DumpEnd::BadLine) return Failure::File;      // a damaged record, as in a HEX file
  // No answer and too large a dump land here.
  return Failure::Kit;
}

std::string RangesText(const MemoryImage& image) { return RangeListText(ImageRanges(image)); }

void SayWaitingForDump(std::string_view port) {
  // For a person watching; never a JSON line.
  PrintError("hex2kit: " + std::string(port) + ": waiting for the kit's dump; Ctrl-C stops\n");
}
