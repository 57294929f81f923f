// The command line for scripts: what to do, chosen from the arguments.
#include "driver/command_line.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/system.h"
#include "driver/command_check.h"
#include "driver/command_convert.h"
#include "driver/command_options.h"
#include "driver/command_output.h"
#include "driver/command_send.h"
#include "driver/manual_text.h"

namespace {
constexpr std::string_view UsageText =
    "Usage: hex2kit              the full-screen converter (needs a terminal)\n"
    "       hex2kit FILE...      convert each Intel HEX FILE into a KIT file beside it\n"
    "       hex2kit -            convert standard input, writing the KIT text to standard output\n"
    "       hex2kit --send PORT [FILE]\n"
    "                            send FILE to a kit on the serial port PORT: a HEX FILE is converted\n"
    "                            first, a .KIT FILE goes as it is; no FILE: the screen, then the send\n"
    "         --baud N           9600 (default), 300 to 115200\n"
    "         --frame 8N1        data bits 7 or 8, parity N, E or O, stop bits 1 or 2\n"
    "         --flow none|xon|rts  no flow control (default), XON/XOFF, RTS/CTS\n"
    "         --char-delay MS    pause after each byte; --line-delay MS: after each line\n"
    "         A kit that drops characters: try --flow xon, then --line-delay 20.\n"
    "       hex2kit --help       show this text\n"
    "       hex2kit --version    show the version\n"
    "The KIT file of FILE is FILE less its last four characters, followed by \".KIT\".\n";

int UsageError(std::string_view problem) {
  PrintError(std::string("hex2kit: ").append(problem).append("\n"));
  PrintError(UsageText);
  return 2;
}

bool MixesStandardInput(const std::vector<std::string_view>& files) {
  if (files.size() < 2) return false;
  for (std::string_view file : files)
    if (file == "-") return true;
  return false;
}

int Check(const CommandOptions& options) {
  if (options.files.empty()) return UsageError("--check needs a FILE");
  if (!options.output.empty()) return UsageError("--check writes no KIT file: -o has no place with it");
  return CheckFiles(options);
}

int Convert(const CommandOptions& options) {
  if (options.files.empty()) return UsageError("no FILE given");
  if (MixesStandardInput(options.files)) return UsageError("- reads standard input and stands alone");
  return ConvertFiles(options);
}

int Send(const CommandOptions& options) {
  const std::string problem = SendUsageProblem(options);
  if (!problem.empty()) return UsageError(problem);
  return RunSend(options);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  UseExactStandardStreams();
  if (argc <= 1) {
    PrintError("hex2kit: the screen needs a terminal; give a FILE to convert, or see hex2kit --help\n");
    return 2;
  }
  const CommandOptions options = ParseCommandLine(argc, argv);
  if (!options.problem.empty()) return UsageError(options.problem);
  switch (options.mode) {
    case CommandMode::Help:
      PrintOut(UsageText);
      if (!ManualText.empty()) PrintOut(std::string("\n").append(ManualText));
      return 0;
    case CommandMode::Version:
      PrintOut("hex2kit " HEX2KIT_VERSION "\n");
      return 0;
    case CommandMode::Convert:
      return Convert(options);
    case CommandMode::Check:
      return Check(options);
    case CommandMode::Send:
      return Send(options);
  }
  return UsageError("that mode is not available");
}
