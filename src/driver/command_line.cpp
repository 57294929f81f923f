// The command line for scripts: what to do, chosen from the arguments.
#include "driver/command_line.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/hex_check.h"
#include "console/device.h"
#include "console/system.h"
#include "driver/command_check.h"
#include "driver/command_convert.h"
#include "driver/command_options.h"
#include "driver/command_output.h"
#include "driver/command_ports.h"
#include "driver/command_profile.h"
#include "driver/command_receive.h"
#include "driver/command_send.h"
#include "driver/command_talk.h"
#include "driver/command_to_hex.h"
#include "driver/command_verify.h"
#include "driver/manual_text.h"
#include "driver/mode_start.h"
#include "driver/program_driver.h"

namespace {
// Each part of the usage within 79 columns, so that --help reads on the
// smallest terminal the screen runs on.
constexpr std::string_view UsageText =
    "Usage: hex2kit               the full-screen converter (needs a terminal)\n"
    "       hex2kit FILE...       convert each Intel HEX FILE into a KIT file\n"
    "       hex2kit -o KIT FILE   convert FILE into the file KIT (-o -: to standard\n"
    "                             output)\n"
    "       hex2kit -             convert standard input to standard output\n"
    "       hex2kit -c FILE...    check each FILE as Intel HEX (also --check)\n"
    "       hex2kit --strict FILE...\n"
    "                             convert, unless the checks find a defect in FILE\n"
    "       hex2kit --send PORT [FILE]\n"
    "                             send FILE to a kit on the serial port PORT: a HEX\n"
    "                             FILE is converted first, a .KIT FILE is sent as\n"
    "                             it is; no FILE: the screen, then the send\n"
    "       hex2kit --ports       list the serial ports and who may open each\n"
    "       hex2kit --terminal PORT\n"
    "                             talk with the kit's monitor: keys go to the kit,\n"
    "                             its answers show; Ctrl-] leaves\n"
    "       hex2kit -h, --help    show this text\n"
    "       hex2kit --version     show the version\n";

constexpr std::string_view SendUsageText =
    "The serial line of --send, --terminal, --receive and --verify (an error\n"
    "without them):\n"
    "  --baud N             300, 600, 1200, 1800, 2400, 4800, 9600 (default), 19200,\n"
    "                       38400, 57600 or 115200\n"
    "  --frame 8N1          data bits 7 or 8, parity N, E or O, stop bits 1 or 2\n"
    "  --flow none|xon|rts  no flow control (default), XON/XOFF or RTS/CTS\n"
    "  --char-delay MS      a pause after each byte\n"
    "  --line-delay MS      a pause after each line (--send, --terminal)\n"
    "A kit that drops characters: try --flow xon, then --line-delay 20.\n";

constexpr std::string_view PortsUsageText =
    "Finding the port:\n"
    "  --ports              a line per serial port: the name to give, what it is,\n"
    "                       its driver, whether you may open it and, if not, the fix\n"
    "  auto as PORT         the only USB serial port there is (--send, --terminal)\n";

constexpr std::string_view ReceiveUsageText =
    "The program back from the kit:\n"
    "  hex2kit --to-hex FILE.KIT [-o OUT]\n"
    "                       the KIT text back into Intel HEX (standard output\n"
    "                       unless -o)\n"
    "  hex2kit --receive [PORT] OUT.HEX\n"
    "                       the kit's dump (KIT lines or Intel HEX records; other\n"
    "                       lines skipped) into the Intel HEX file OUT.HEX\n"
    "  hex2kit --verify [PORT] FILE\n"
    "                       dump each range of FILE (HEX or KIT) from the kit and\n"
    "                       compare; --send PORT FILE --verify sends, then verifies\n"
    "  --dump TEXT          what makes the kit dump, \\r for CR: 'D {start} {end}\\r'\n"
    "  --range START-END    what --receive dumps, in hex: --range 8000-80FF\n"
    "  --idle MS            silence after data that ends a dump (default 2000)\n"
    "Without --dump (or without --range for a dump text that needs one) hex2kit\n"
    "listens for a dump started at the kit. A dump ends at its closing $, an end\n"
    "record, the idle time, or Ctrl-C (nothing written).\n";

constexpr std::string_view TalkUsageText =
    "A terminal session (--terminal PORT, or --send PORT FILE --terminal after the\n"
    "send, on the port still open) takes the serial line options above too, and:\n"
    "  --enter cr|lf|crlf   what Enter sends (default cr)\n"
    "  --log FILE           what the kit sends, appended to FILE as it comes\n"
    "  --raw                the kit's bytes shown as they are; else control codes\n"
    "                       and escape sequences show as <1B> and the like\n"
    "  --timestamps         each line in the log begins with its local time\n"
    "                       (2027-01-04 18:20:01.123); in the session Ctrl-\\ turns\n"
    "                       a hex view of the kit's bytes on and off\n";

constexpr std::string_view KitUsageText =
    "The kit's replies with --send (each an error without --send):\n"
    "  --pace none|echo|prompt  send blind (default), or wait for the echo of each\n"
    "                       byte, or for the prompt after each line\n"
    "  --prompt TEXT        the kit's prompt after a line, for --pace prompt\n"
    "  --reply-timeout MS   the longest wait for any reply (default 2000)\n"
    "  --before TEXT        typed first: the kit's load command, such as 'L\\r'\n"
    "  --ready TEXT         awaited after --before, before the file\n"
    "  --success TEXT       the kit's words for a good load: exit 0, its line shown\n"
    "  --failure TEXT       and for a bad one: exit 1\n"
    "  --go [ADDR]          after a good load, the kit's go text (go = 'G {addr}\\r'\n"
    "                       in its profile) with ADDR, else the file's start\n"
    "Texts take the escapes \\r, \\n, \\t, \\xHH and \\\\.\n"
    "Kit profiles: hex2kit.toml in ., ~/.config/hex2kit/ or /etc/hex2kit/ (Windows:\n"
    "., %APPDATA%\\hex2kit\\, beside hex2kit.exe), [kit.NAME] tables of the keys\n"
    "port, baud, frame, flow, char-delay, line-delay, pace, prompt, before, ready,\n"
    "success, failure, reply-timeout, memory, dump and go; default = \"NAME\".\n"
    "Each key is also a flag (--port PORT, --baud N, ...), and a flag beats it.\n"
    "  hex2kit --kits       list the kits, the file they come from, their settings\n"
    "  --kit NAME           the kit NAME instead of the default\n"
    "  --config FILE        FILE instead of the first hex2kit.toml found\n"
    "  hex2kit --send PROG.HEX  with the port of the default kit\n";

constexpr std::string_view NamesUsageText =
    "The KIT file of FILE is FILE with its extension replaced by \".KIT\" (\".KIT\"\n"
    "added when it has none), in FILE's own directory: prog.hex gives prog.KIT.\n";

constexpr std::string_view CheckUsageText =
    "The checks report each defect and warning as FILE:LINE: message on standard\n"
    "error; --check then prints a summary line per FILE (its records, data bytes\n"
    "and address ranges), and exits with 1 when a FILE has a defect:\n"
    "  $ hex2kit --check PROG.HEX\n"
    "  PROG.HEX:2: checksum is C1, should be C0\n"
    "  PROG.HEX:3: no end record (:00000001FF)\n"
    "A conversion runs the same checks and shows their findings as warnings; the\n"
    "KIT bytes and the exit status stay as they were. With --strict a defect fails\n"
    "the FILE (exit 1). --memory 8000-9FFF[,...] names the kit's memory: KIT data\n"
    "outside it is a defect, and --send sends nothing.\n";

void PrintUsage() {
  PrintOut(UsageText);
  PrintOut(SendUsageText);
  PrintOut(PortsUsageText);
  PrintOut(ReceiveUsageText);
  PrintOut(TalkUsageText);
  PrintOut(KitUsageText);
  PrintOut(NamesUsageText);
  PrintOut(CheckUsageText);
}

// The problem alone, and where to read more: the whole usage would scroll
// the problem off the screen.
int UsageError(std::string_view problem) {
  PrintError(std::string("hex2kit: ").append(problem).append("\n"));
  PrintError("Try 'hex2kit --help'.\n");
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
  return CheckFiles(options);
}

int Convert(const CommandOptions& options) {
  if (options.files.empty()) return UsageError("no FILE given");
  if (MixesStandardInput(options.files)) return UsageError("- reads standard input and stands alone");
  if (!options.output.empty() && options.files.size() > 1)
    return UsageError("-o names the KIT file of a single FILE");
  return ConvertFiles(options);
}

// A value from a kit's profile is the file's problem, FILE:LINE: message.
int SettingError(const CommandOptions& options, std::string_view problem) {
  const std::string inProfile = ProfileProblemOf(options, problem);
  if (inProfile.empty()) return UsageError(problem);
  PrintError(inProfile + "\n");
  return 2;
}

int Ports(const CommandOptions& options) {
  const std::string problem = PortsUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunPorts();
}

int ToHex(const CommandOptions& options) {
  const std::string problem = ToHexUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return ConvertKitToHex(options);
}

int Receive(const CommandOptions& options) {
  const std::string problem = ReceiveUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunReceive(options);
}

int Verify(const CommandOptions& options) {
  const std::string problem = VerifyUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunVerify(options);
}

int Talk(const CommandOptions& options) {
  const std::string problem = TalkUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunTalk(options);
}

int Send(CommandOptions& options) {
  TakeSendArgument(options);
  std::string problem = SendUsageProblem(options);
  if (problem.empty()) problem = TalkUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunSend(options);
}

// The modes that use a kit's settings read its profile first.
bool UsesKitProfile(CommandMode mode) {
  return mode == CommandMode::Convert || mode == CommandMode::Send || mode == CommandMode::Check ||
         mode == CommandMode::Terminal || mode == CommandMode::Receive || mode == CommandMode::Verify;
}

}  // namespace

std::string_view ScreenUnavailableReason() {
  if (ConsoleIsRedirected())
    return "the screen needs a terminal; give a FILE to convert, or see hex2kit --help";
  const char* terminal = std::getenv("TERM");
  if (terminal != nullptr && std::string_view(terminal) == "dumb")
    return "TERM=dumb cannot show the screen; give a FILE, or see hex2kit --help";
  return {};
}

int RunCommandLine(int argc, char** argv) {
  UseExactStandardStreams();
  if (argc <= 1) {
    PrintError(std::string("hex2kit: ").append(ScreenUnavailableReason()).append("\n"));
    return 2;
  }
  CommandOptions options = ParseCommandLine(argc, argv);
  if (!options.problem.empty()) return UsageError(options.problem);
  if (UsesKitProfile(options.mode) && !ApplyKitProfile(options)) return 2;
  const ModeStart commandLine(FileNaming::Host);
  switch (options.mode) {
    case CommandMode::Help:
      PrintUsage();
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
    case CommandMode::Ports:
      return Ports(options);
    case CommandMode::ToHex:
      return ToHex(options);
    case CommandMode::Receive:
      return Receive(options);
    case CommandMode::Verify:
      return Verify(options);
    case CommandMode::Terminal:
      return Talk(options);
    case CommandMode::Kits:
      return ListKits(options);
  }
  return UsageError("that mode is not available");
}

int RunScreenWithProfile() {
  CommandOptions options;
  if (!ApplyKitProfile(options)) return 2;
  SetKitMemory(options.memory);  // the checks of the screen run look at it
  if (PortOf(options).empty()) return RunInteractive();
  options.mode = CommandMode::Send;
  const std::string problem = SendUsageProblem(options);
  if (!problem.empty()) return SettingError(options, problem);
  return RunSend(options);
}
