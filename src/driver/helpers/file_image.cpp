/*
 * Reads KIT or HEX files into a MemoryImage and writes an image out as Intel HEX. Each job runs as
 * a step inside Guarded, which closes the channels on success, gives them up on failure, and turns
 * a run-time error or a break into a report and false. The line loops report their own bad lines
 * with the line number, so a false from a step gets no second message.
 */
#include "driver/helpers/file_image.h"

#include <string>

#include "console/stop/signal_owner.h"
#include "console/system.h"
#include "driver/helpers/error_text.h"
#include "driver/helpers/hex_input.h"
#include "driver/helpers/kit_name.h"
#include "driver/helpers/output.h"
#include "receive/hex_file.h"
#include "receive/hex_writer.h"
#include "receive/kit_file.h"

namespace {

bool ReadKitLines(std::string_view file, KitFileReader& reader) {
  std::string line;
  std::string problem;
  std::string warning;
  while (!AtEnd(HexChannel)) {
    ReadLine(HexChannel, line);
    if (!ReadKitFileLine(reader, line, problem, warning)) {
      ReportFailureAtLine(file, reader.lineNumber, problem);
      return false;
    }
    // A warning does not end the reading; only a line that fails to parse does.
    if (!warning.empty()) ReportWarning(file, warning, reader.lineNumber);
  }
  const std::string endWarning = KitFileEndWarning(reader);
  if (!endWarning.empty()) ReportWarning(file, endWarning, reader.lineNumber);
  return true;
}

bool ReadHexLines(std::string_view file, HexFileReader& reader) {
  std::string line;
  std::string problem;
  // Reading stops once the reader has marked the end, so lines after it are neither parsed nor
  // reported.
  while (!AtEnd(HexChannel) && !reader.ended) {
    ReadLine(HexChannel, line);
    if (!ReadHexFileLine(reader, line, problem)) {
      ReportFailureAtLine(file, reader.lineNumber, problem + " (hex2kit --check shows the file's defects)");
      return false;
    }
  }
  return true;
}

// Runs `step` over the open channels; any stop gives them up and is
// reported against `file`.
template <typename Step>
bool Guarded(std::string_view file, Step step) {
  // SIGINT, SIGTERM and SIGHUP break the file being read or written.
  const StopMeaningScope stops(StopMeaning::Break);
  // The closing stands inside the try as well, so an error raised while closing is reported and
  // makes the result false.
  try {
    const bool done = step();
    if (done) CloseAllFiles();
    if (!done) AbandonAllFiles();
    return done;
  } catch (const RunTimeError& error) {
    AbandonAllFiles();
    ReportFailure(file, FailureMessage(error, file));
  } catch (const BreakStop&) {
    AbandonAllFiles();
    ReportFailure(file, "interrupted");
  }
  return false;
}

// The whole file through `readLines`, then its memory.
template <typename Reader>
bool ReadImage(std::string_view file, MemoryImage& image, bool (*readLines)(std::string_view, Reader&)) {
  return Guarded(file, [&] {
    OpenHexInput(file);
    Reader reader;
    if (!readLines(file, reader)) return false;
    // Moved only after every line was accepted; a refused line leaves the caller's image as it
    // was.
    image = std::move(reader.image);
    return true;
  });
}

}  // namespace

bool ReadKitFileImage(std::string_view file, MemoryImage& image) {
  return ReadImage<KitFileReader>(file, image, ReadKitLines);
}

bool ReadHexFileImage(std::string_view file, MemoryImage& image) {
  return ReadImage<HexFileReader>(file, image, ReadHexLines);
}

bool ReadFileImage(std::string_view file, MemoryImage& image) {
  return IsKitFile(file) ? ReadKitFileImage(file, image) : ReadHexFileImage(file, image);
}

bool WriteHexFileOf(const MemoryImage& image, std::string_view output) {
  // The step itself never returns false, so a failed write reaches the caller only through what
  // Guarded catches. The "-" is replaced by words for those messages.
  return Guarded(output == "-" ? "standard output" : output, [&] {
    if (output == "-")
      OpenStandardOutput(KitChannel);
    else
      OpenForWriting(KitChannel, output);
    WriteIntelHex(image, KitChannel);
    return true;
  });
}
