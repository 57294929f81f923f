// hex2kit --send PORT [FILE]: a KIT file sent as it is, a HEX file converted
// first, or the screen run with the send at its end.
#include "driver/command_send.h"

#include <optional>
#include <string>
#include <string_view>

#include "check/hex_check.h"
#include "console/ascii_case.h"
#include "console/device.h"
#include "console/stop/signal_owner.h"
#include "driver/command_convert.h"
#include "driver/command_findings.h"
#include "driver/command_go.h"
#include "driver/command_kit_name.h"
#include "driver/command_output.h"
#include "driver/command_ports.h"
#include "driver/command_talk.h"
#include "driver/command_verify.h"
#include "driver/program_driver.h"
#include "send/kit_sender.h"
#include "send/progress_line.h"
#include "send/screen_send.h"
#include "send/send_messages.h"
#include "serial/line_settings.h"
#include "serial/port_messages.h"
#include "serial/serial_port.h"

namespace {

LineChoice ChoiceOf(const CommandOptions& options) { return ReadLineChoice(LineOptionsOf(options)); }

KitReplies RepliesOf(const CommandOptions& options, std::string& problem) {
  const KitSettings& kit = options.kit;
  return ReadKitReplies(
      {ValueOf(kit, KitKey::Pace), ValueOf(kit, KitKey::Prompt), ValueOf(kit, KitKey::Before),
       ValueOf(kit, KitKey::Ready), ValueOf(kit, KitKey::Success), ValueOf(kit, KitKey::Failure),
       ValueOf(kit, KitKey::ReplyTimeout), ValueOf(kit, KitKey::EchoWindow)},
      problem);
}

// A port by its form: a device path, a COM port, the choice of the only one.
bool LooksLikePort(std::string_view name) {
  const std::string upper = UpperCased(name);
  const bool comPort = upper.starts_with("COM") && upper.size() > 3 &&
                       upper.find_first_not_of("0123456789", 3) == std::string::npos;
  return name.starts_with("/dev/") || name.starts_with("\\\\.\\") || comPort || name == "auto";
}

// The HEX file converted as `hex2kit FILE` does; false when it failed,
// which that conversion has reported already.
bool ConvertForSending(const CommandOptions& options, std::string& kitFile) {
  CommandOptions conversion = options;
  conversion.mode = CommandMode::Convert;
  if (ConvertFiles(conversion) != 0) return false;
  kitFile = KitFileOf(options.files[0], options.output);
  return true;
}

int ReportSend(const SendRequest& request, const SendResult& result) {
  if (result.end != SendEnd::Sent) {
    ReportFailure(request.port, SendFailureText(result, request.line));
    // The kit's lines after the one that judged the load say why.
    for (const std::string& line : result.kitLines) ReportFailure(request.port, line);
    return 1;
  }
  std::string out = SentText(result.sentBytes, request.port) + "\n";
  if (!result.kitLine.empty()) out += result.kitLine + "\n";
  for (const std::string& line : result.kitLines) out += line + "\n";
  PrintOut(out);
  if (!result.remark.empty()) ReportFailure(request.port, result.remark);
  return 0;
}

// The go text for --go, its address from the command line or the file.
bool TakeGoText(const CommandOptions& options, bool converted, SendRequest& request) {
  if (!options.go) return true;
  std::string address(options.goAddress);
  if (address.empty()) address = converted ? StartOfConvertedFile() : StartOfKitFile(request.kitFile);
  if (address.empty()) {
    ReportFailure(request.kitFile, "--go has no address: the file holds no data; give one, --go ADDR");
    return false;
  }
  request.replies.go = GoTextAt(options, address);
  return true;
}

int SendFile(const CommandOptions& options, const LineChoice& choice, const KitReplies& replies) {
  std::string kitFile(options.files[0]);
  const bool converted = !IsKitFile(kitFile);
  if (converted && !ConvertForSending(options, kitFile)) return 1;
  SendRequest request{std::string(PortOf(options)),
                      kitFile,
                      choice.line,
                      choice.pacing,
                      StandardErrorIsTerminal() ? ProgressLineView() : SendView{},
                      options.terminal,
                      replies};
  if (!TakeGoText(options, converted, request)) return 1;
  if (converted && KitMemoryRefuses(options.files[0])) return 1;
  // One scope over the send and the session after it: the port stays as the
  // send left it until the session is over.
  const StopMeaningScope stops(StopMeaning::StopPort);
  const int status = ReportSend(request, SendKitFile(request));
  if (status != 0) return status;
  // --verify: the kit's memory against the KIT file it was sent.
  if (options.verify) return VerifyFileOnKit(options, kitFile);
  if (!options.terminal) return status;
  return TalkAfterSend(options, request.port, request.line);
}

// The port taken with the line and given back as it was, before the screen
// starts: one that cannot be had is told in plain words now, rather than as
// a stop after the file is picked and converted.
PortOutcome TryPort(const std::string& port, const LineSettings& line) {
  const StopMeaningScope stops(StopMeaning::StopPort);
  const PortOutcome outcome = OpenSerialPort(port, line);
  CloseSerialPort();
  return outcome;
}

int SendAfterScreenRun(const CommandOptions& options, const LineChoice& choice, const KitReplies& replies) {
  if (ConsoleIsRedirected()) {
    PrintError(
        "hex2kit: --send without a FILE runs the screen, which needs a terminal; give a FILE to send\n");
    return 2;
  }
  const std::string port(PortOf(options));
  if (const PortOutcome tried = TryPort(port, choice.line); tried.problem != PortProblem::None) {
    ReportFailure(port, PortProblemText(tried, choice.line));
    return 1;
  }
  return RunInteractive(ScreenSend{port, choice.line, choice.pacing, replies});
}

}  // namespace

void TakeSendArgument(CommandOptions& options) {
  const std::string_view argument = options.sendArgument;
  if (argument.empty()) return;
  const bool portKnown = !PortOf(options).empty();
  if (options.files.empty() && portKnown && !LooksLikePort(argument)) {
    options.files.push_back(argument);
    return;
  }
  SettingOf(options.kit, KitKey::Port) = {true, std::string(argument), {}};
}

std::string SendUsageProblem(const CommandOptions& options) {
  if (options.files.size() > 1) return "--send takes one FILE";
  if (!options.files.empty() && options.files[0] == "-") return "--send needs a FILE, not standard input";
  if (options.output == "-") return "-o - cannot be used with --send";
  if (PortOf(options).empty()) return "--send needs a PORT (or a kit profile with a port)";
  if (options.terminal && options.files.empty()) return "--terminal after --send needs a FILE to send";
  if (options.go && ValueOf(options.kit, KitKey::Go).empty())
    return "--go needs the kit's go text, such as go = 'G {addr}\\r' in its profile";
  if (options.go && options.files.empty()) return "--go needs a FILE: the screen run does not go";
  std::string problem;
  RepliesOf(options, problem);
  if (!problem.empty()) return problem;
  if (options.verify && options.terminal) return "--send takes --verify or --terminal after it, not both";
  if (options.verify && options.files.empty()) return "--verify after --send needs a FILE";
  if (options.verify) return VerifyUsageProblem(options);
  return ChoiceOf(options).problem;
}

int RunSend(const CommandOptions& given) {
  SetKitMemory(given.memory);  // the screen run's checks look at it too
  const LineChoice choice = ChoiceOf(given);
  if (!choice.rateProblem.empty()) {
    ReportFailure(PortOf(given), choice.rateProblem);
    return 1;
  }
  const std::optional<std::string> port = PortToOpen(std::string(PortOf(given)));
  if (!port) return 1;
  CommandOptions options = given;
  SettingOf(options.kit, KitKey::Port).text = *port;
  std::string problem;
  const KitReplies replies = RepliesOf(options, problem);
  if (options.files.empty()) return SendAfterScreenRun(options, choice, replies);
  return SendFile(options, choice, replies);
}
