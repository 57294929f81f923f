// The command line for scripts: the mode's row of the mode table, run on
// the settings read once.
#include "driver/command_line.h"

#include <cstdlib>
#include <string>

#include "check/hex_check.h"
#include "console/device.h"
#include "console/system.h"
#include "driver/command_options.h"
#include "driver/command_send.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/output.h"
#include "driver/mode_start.h"
#include "driver/modes.h"
#include "driver/screen/program_driver.h"
#include "driver/settings_reading.h"
#include "state/failure.h"

namespace {

// The row's judging of the settings, the PORT resolved, then the run.
int RunMode(const ModeRow& row, Settings& settings) {
  if (row.check != nullptr)
    if (const std::string problem = row.check(settings); !problem.empty()) return UsageError(problem);
  if ((row.needs & NeedsPort) != 0 && !ResolvePortSetting(settings)) return FailureStatus();
  const ModeStart commandLine(FileNaming::Host);
  return row.run(settings);
}

}  // namespace

// The views returned are of string literals, so they stay valid for the caller. Redirection is
// tested first and hides a dumb terminal.
std::string_view ScreenUnavailableReason() {
  if (ConsoleIsRedirected())
    return "the screen needs a terminal; give a FILE to convert, or see hex2kit --help";
  const char* terminal = std::getenv("TERM");
  // The null test has to come first, as a string_view cannot be made from a null pointer. An unset
  // TERM does not count against the screen; only the exact value "dumb" does.
  if (terminal != nullptr && std::string_view(terminal) == "dumb")
    return "TERM=dumb cannot show the screen; give a FILE, or see hex2kit --help";
  return {};
}

int RunCommandLine(int argc, char** argv) {
  UseExactStandardStreams();
  ForgetFailure();  // each run's status is its own, also run after run in one process
  if (argc <= 1) {
    PrintError(std::string("hex2kit: ").append(ScreenUnavailableReason()).append("\n"));
    return 2;
  }
  const CommandOptions options = ParseCommandLine(argc, argv);
  UseJsonLines(options.json);  // a usage error is told in JSON too, when it was asked for
  if (!options.problem.empty()) return UsageError(options.problem);
  Settings settings;
  if (const int status = ReadSettings(options, settings); status != 0) return status;
  return RunMode(RowOf(settings.mode), settings);
}

int RunScreenWithProfile() {
  ForgetFailure();
  UseJsonLines(false);
  CommandOptions options;
  options.mode = CommandMode::Send;
  Settings settings;
  if (const int status = ReadSettings(options, settings); status != 0) return status;
  if (settings.port.empty()) {
    SetKitMemory(settings.memory);  // the checks of the screen run look at it
    return RunInteractive();
  }
  return RunMode(RowOf(CommandMode::Send), settings);
}
