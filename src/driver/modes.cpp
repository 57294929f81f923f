// The rows of the mode table, in the order of the usage.
#include "driver/modes.h"

#include <array>
#include <utility>
#include <vector>

#include "driver/command_check.h"
#include "driver/command_completion.h"
#include "driver/command_convert.h"
#include "driver/command_kits.h"
#include "driver/command_ports.h"
#include "driver/command_receive.h"
#include "driver/command_send.h"
#include "driver/command_terminal.h"
#include "driver/command_to_hex.h"
#include "driver/command_verify.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/manual_text.h"
#include "driver/helpers/output.h"
#include "driver/helpers/usage_text.h"

namespace {

// The table below holds pointers to these functions, and ShowUsage and ShowCompletion walk the
// table, so they are declared before it and defined after it.
int ShowUsage(const Settings& settings);
int ShowManual(const Settings& settings);
int ShowVersion(const Settings& settings);
int ShowCompletion(const Settings& settings);

// Bits 1 and 2, so 6; with NeedsFiles added it is 14. The --kits row reads profiles but needs no
// port, so it has NeedsProfile alone.
constexpr unsigned ProfileAndPort = NeedsProfile | NeedsPort;

// Each usage line within 79 columns (usage_text.h). The modes with no lines
// here have their own part of the usage.
constexpr std::array Modes{
    ModeRow{CommandMode::Convert, "", "",
            "       hex2kit FILE...       convert each Intel HEX FILE into a KIT file\n"
            "       hex2kit -o KIT FILE   convert FILE into the file KIT (-o -: to standard\n"
            "                             output)\n"
            "       hex2kit -             convert standard input to standard output\n"
            "       hex2kit --strict FILE...\n"
            "                             convert, unless the checks find a defect in FILE\n",
            NeedsProfile | NeedsFiles, PortFrom::Nowhere, ConvertUsageProblem, ConvertFiles},
    ModeRow{CommandMode::Check, "--check", "-c",
            "       hex2kit -c FILE...    check each FILE as Intel HEX (also --check)\n",
            NeedsProfile | NeedsFiles, PortFrom::Nowhere, CheckUsageProblem, CheckFiles},
    ModeRow{CommandMode::Send, "--send", "",
            "       hex2kit --send PORT [FILE]\n"
            "                             send FILE to a kit on the serial port PORT: a HEX\n"
            "                             FILE is converted first, a .KIT FILE is sent as\n"
            "                             it is; no FILE: the screen, then the send\n",
            ProfileAndPort | NeedsTerminal, PortFrom::SendArgument, SendUsageProblem, RunSend},
    ModeRow{CommandMode::Ports, "--ports", "",
            "       hex2kit --ports       list the serial ports and who may open each\n", NeedsNothing,
            PortFrom::Nowhere, PortsUsageProblem, RunPorts},
    ModeRow{CommandMode::Terminal, "--terminal", "",
            "       hex2kit --terminal PORT\n"
            "                             talk with the kit's monitor: keys go to the kit,\n"
            "                             its answers show; Ctrl-] leaves\n",
            ProfileAndPort, PortFrom::SoleArgument, TerminalUsageProblem, RunTerminal},
    ModeRow{CommandMode::ToHex, "--to-hex", "", "", NeedsFiles, PortFrom::Nowhere, ToHexUsageProblem,
            ConvertKitToHex},
    ModeRow{CommandMode::Receive, "--receive", "", "", ProfileAndPort | NeedsFiles, PortFrom::FirstOfTwo,
            ReceiveUsageProblem, RunReceive},
    ModeRow{CommandMode::Verify, "--verify", "", "", ProfileAndPort | NeedsFiles, PortFrom::FirstOfTwo,
            VerifyUsageProblem, RunVerify},
    ModeRow{CommandMode::Kits, "--kits", "", "", NeedsProfile, PortFrom::Nowhere, nullptr, ListKits},
    ModeRow{CommandMode::Completion, "--completion", "",
            "       hex2kit --completion bash|zsh|fish\n"
            "                             print the shell's completion script\n",
            NeedsNothing, PortFrom::Nowhere, CompletionUsageProblem, ShowCompletion},
    ModeRow{CommandMode::Help, "--help", "-h", "       hex2kit -h, --help    show this text\n", NeedsNothing,
            PortFrom::Nowhere, nullptr, ShowUsage},
    ModeRow{CommandMode::Manual, "--manual", "", "       hex2kit --manual      show the manual\n",
            NeedsNothing, PortFrom::Nowhere, nullptr, ShowManual},
    ModeRow{CommandMode::Version, "--version", "", "       hex2kit --version     show the version\n",
            NeedsNothing, PortFrom::Nowhere, nullptr, ShowVersion},
};

// Counts the rows for each mode value from 0 to Completion, which is 12, and fails on a count
// other than 1: with no row for Verify, value 10 would count 0 and give false. This relies on the
// enumerators being consecutive from 0 with Completion last; a mode added after it needs the
// loop's bound moved too.
constexpr bool EveryModeOnce() {
  for (std::size_t mode = 0; mode <= static_cast<std::size_t>(CommandMode::Completion); ++mode) {
    int rows = 0;
    for (const ModeRow& row : Modes) rows += static_cast<std::size_t>(row.mode) == mode ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
// Evaluated when compiling, so a missing or doubled row stops the build, and RowOf finds a row for
// each named mode.
static_assert(EveryModeOnce(), "each mode has one row");

// Joins the rows' lines in table order; a row with an empty usage adds nothing, as its lines are
// in the parts that UsageText appends.
int ShowUsage(const Settings& /*settings*/) {
  std::string modeLines;
  for (const ModeRow& row : Modes) modeLines += row.usage;
  PrintOut(UsageText(modeLines));
  return 0;
}

// A nonzero result of PrintOut becomes 1, so that it does not pass through as an exit status with
// another meaning.
int ShowManual(const Settings& /*settings*/) { return PrintOut(ManualText) == 0 ? 0 : 1; }

// HEX2KIT_VERSION has to be a string literal, since the plain form joins it to its neighbours at
// compile time.
int ShowVersion(const Settings& settings) {
  if (settings.json) return PrintJsonLine({{"version", HEX2KIT_VERSION}}) == 0 ? 0 : 1;
  PrintOut("hex2kit " HEX2KIT_VERSION "\n");
  return 0;
}

// The scripts complete a PORT as the first argument after these modes' options.
int ShowCompletion(const Settings& settings) {
  // With the present table this gathers --terminal, --receive and --verify. The --send row is left
  // out, since its PORT follows --send itself. The views point to the table's string literals, so
  // they stay valid after the move.
  std::vector<std::string_view> portArgumentOptions;
  for (const ModeRow& row : Modes)
    if (row.portFrom == PortFrom::SoleArgument || row.portFrom == PortFrom::FirstOfTwo)
      portArgumentOptions.push_back(row.option);
  return PrintCompletion(settings, std::move(portArgumentOptions));
}

}  // namespace

// The span views a static array, so it is valid for the whole run.
std::span<const ModeRow> ModeTable() { return Modes; }

// Searches by mode, because a row's index need not be its enum value: Ports has value 4 but stands
// at index 3.
const ModeRow& RowOf(CommandMode mode) {
  for (const ModeRow& row : Modes)
    if (row.mode == mode) return row;
  // Reached only by a value that is no enumerator; the conversion's row keeps the reference valid.
  return Modes.front();
}
