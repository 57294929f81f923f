#include "driver/command_to_hex.h"

#include <string>
#include <string_view>

#include "console/system.h"
#include "driver/command_input.h"
#include "driver/command_output.h"
#include "driver/command_signals.h"
#include "receive/hex_writer.h"
#include "receive/kit_file.h"

namespace {

void ReportLine(std::string_view file, std::uint64_t line, std::string_view text) {
  ReportFailure(std::string(file).append(":").append(std::to_string(line)), text);
}

// False when a line does not parse; it has been reported.
bool ReadKitFile(std::string_view file, KitFileReader& reader) {
  OpenHexInput(file);
  std::string line;
  std::string problem;
  std::string warning;
  while (!AtEnd(HexChannel)) {
    ReadLine(HexChannel, line);
    if (!ReadKitFileLine(reader, line, problem, warning)) {
      ReportLine(file, reader.lineNumber, problem);
      return false;
    }
    if (!warning.empty()) ReportLine(file, reader.lineNumber, "warning: " + warning);
  }
  CloseFile(HexChannel);
  const std::string endWarning = KitFileEndWarning(reader);
  if (!endWarning.empty()) ReportLine(file, reader.lineNumber, "warning: " + endWarning);
  return true;
}

void WriteHexFile(std::string_view output, const MemoryImage& image) {
  if (output == "-")
    OpenStandardOutput(KitChannel);
  else
    OpenForWriting(KitChannel, output);
  WriteIntelHex(image, KitChannel);
  CloseAllFiles();
}

// The file the step at hand works on is the one a failure names.
int Convert(std::string_view file, std::string_view output) {
  std::string_view working = file;
  try {
    KitFileReader reader;
    if (!ReadKitFile(file, reader)) {
      AbandonAllFiles();
      return 1;
    }
    working = output == "-" ? "standard output" : output;
    WriteHexFile(output, reader.image);
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(working, ErrorMessage(error.number));
    return 1;
  } catch (const BreakStop&) {
    AbandonAllFiles();
    ReportFailure(working, "interrupted");
    return 1;
  }
  if (output != "-") PrintOut("OUTPUT IS IN THE FILE " + std::string(output) + "\n");
  return 0;
}

}  // namespace

std::string ToHexUsageProblem(const CommandOptions& options) {
  if (options.files.size() != 1) return "--to-hex takes one FILE.KIT";
  return {};
}

int ConvertKitToHex(const CommandOptions& options) {
  SetFileNaming(FileNaming::Host);
  const std::string_view file = options.files[0];
  const std::string_view output = options.output.empty() ? "-" : options.output;
  if (file != "-" && output != "-" && IsSameHostFile(std::string(file), std::string(output))) {
    ReportFailure(file, "would be replaced by its own HEX file " + std::string(output));
    return 1;
  }
  const EndingSignalsCaught caught;
  return Convert(file, output);
}
