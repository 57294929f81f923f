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
#include "driver/command_ports.h"
#include "driver/command_terminal.h"
#include "driver/command_verify.h"
#include "driver/helpers/findings.h"
#include "driver/helpers/go_text.h"
#include "driver/helpers/json_lines.h"
#include "driver/helpers/kit_name.h"
#include "driver/helpers/output.h"
#include "driver/helpers/send_json.h"
#include "driver/helpers/send_text.h"
#include "driver/screen/program_driver.h"
#include "send/kit_sender.h"
#include "send/progress_line.h"
#include "send/screen_send.h"
#include "send/send_messages.h"
#include "serial/line_settings.h"
#include "serial/port_messages.h"
#include "serial/serial_port.h"

namespace {

// The HEX file converted as `hex2kit FILE` does; false when it failed,
// which that conversion has reported already.
bool ConvertForSending(const Settings& settings, std::string& kitFile) {
  Settings conversion = settings;
  conversion.mode = CommandMode::Convert;
  if (ConvertFiles(conversion) != 0) return false;
  kitFile = KitFileOf(settings.files[0], settings.output);
  return true;
}

Failure FailureOf(SendEnd end) {
  if (end == SendEnd::PortFailed) return Failure::Port;
  if (end == SendEnd::Refused) return Failure::Kit;
  return Failure::File;  // the KIT file unreadable, or a stop asked
}

// With --json, the kit's lines after its verdict are the verdict's own
// "lines", on a failure as on a good send.
int ReportSend(const SendRequest& request, const SendResult& result) {
  if (result.end != SendEnd::Sent) {
    if (JsonLines()) PrintVerdictEvent(request.port, result);
    ReportFailureOf(FailureOf(result.end), request.port, SendFailureText(result, request.line));
    // The kit's lines after the one that judged the load say why.
    if (!JsonLines())
      for (const std::string& line : result.kitLines) ReportFailure(request.port, line);
    return FailureStatus();
  }
  if (JsonLines()) {
    PrintSentEvents(request.port, result, request.replies.go);
  } else {
    std::string out = SentText(result.sentBytes, request.port) + "\n";
    if (!result.kitLine.empty()) out += result.kitLine + "\n";
    for (const std::string& line : result.kitLines) out += line + "\n";
    for (const std::string& line : result.goAnswer) out += line + "\n";
    PrintOut(out);
  }
  if (!result.remark.empty()) ReportPortWarning(request.port, result.remark);
  return 0;
}

// The go text for --go, its address from the command line or the file.
bool TakeGoText(const Settings& settings, bool converted, SendRequest& request) {
  if (!settings.go) return true;
  std::string address(settings.goAddress);
  if (address.empty()) address = converted ? StartOfConvertedFile() : StartOfKitFile(request.kitFile);
  if (address.empty()) {
    ReportFailure(request.kitFile, "--go has no address: the file holds no data; give one, --go ADDR");
    return false;
  }
  request.replies.go = GoTextAt(settings, address);
  return true;
}

// The progress line is for a person watching: on a terminal, unless -q;
// with --json, progress events on standard output in its place.
SendView ProgressView(const Settings& settings) {
  if (settings.quiet) return {};
  if (JsonLines()) return JsonProgressView();
  return StandardErrorIsTerminal() ? ProgressLineView() : SendView{};
}

int SendFile(const Settings& settings) {
  std::string kitFile(settings.files[0]);
  const bool converted = !IsKitFile(kitFile);
  if (converted && !ConvertForSending(settings, kitFile)) return FailureStatus();
  SendRequest request{settings.port,          kitFile,           settings.line,   settings.pacing,
                      ProgressView(settings), settings.terminal, settings.replies};
  if (!TakeGoText(settings, converted, request)) return FailureStatus();
  if (converted && KitMemoryRefuses(settings.files[0])) return FailureStatus();
  // A HEX file in another format goes as that text; a .KIT file as it is.
  std::optional<SendTextFile> sendText;
  if (converted && !TakeSendText(settings.files[0], settings.format, sendText, request.kitFile))
    return FailureStatus();
  // One scope over the send and the session after it: the port stays as the
  // send left it until the session is over.
  const StopMeaningScope stops(StopMeaning::StopPort);
  const int status = ReportSend(request, SendKitFile(request));
  if (status != 0) return status;
  // --verify: the kit's memory against the KIT file it was sent.
  if (settings.verify) return VerifyFileOnKit(settings, kitFile);
  if (!settings.terminal) return status;
  return TalkAfterSend(settings);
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

// False, the problem reported, when the port cannot be had.
bool PortTried(const Settings& settings) {
  const PortOutcome tried = TryPort(settings.port, settings.line);
  if (tried.problem == PortProblem::None) return true;
  ReportFailureOf(Failure::Port, settings.port, PortProblemText(tried, settings.line));
  return false;
}

int SendAfterScreenRun(const Settings& settings) {
  if (ConsoleIsRedirected()) {
    ReportProblem(Failure::Usage,
                  "--send without a FILE runs the screen, which needs a terminal; give a FILE to send");
    return 2;
  }
  if (!PortTried(settings)) return FailureStatus();
  return RunInteractive(
      ScreenRunSend{{settings.port, settings.line, settings.pacing, settings.replies}, settings.format});
}

}  // namespace

std::string SendUsageProblem(const Settings& settings) {
  if (settings.files.size() > 1) return "--send takes one FILE";
  if (!settings.files.empty() && settings.files[0] == "-") return "--send needs a FILE, not standard input";
  if (settings.output == "-") return "-o - cannot be used with --send";
  if (settings.port.empty()) return "--send needs a PORT (or a kit profile with a port)";
  if (settings.terminal && settings.files.empty()) return "--terminal after --send needs a FILE to send";
  if (settings.json && settings.files.empty())
    return "--json needs a FILE to send: the screen run has no JSON";
  if (settings.json && settings.terminal) return "--json cannot be used with --terminal, a person's session";
  if (settings.go && settings.goText.empty())
    return "--go needs the kit's go text, such as go = 'G {addr}\\r' in its profile";
  if (settings.go && settings.files.empty()) return "--go needs a FILE: the screen run does not go";
  if (settings.verify && settings.terminal) return "--send takes --verify or --terminal after it, not both";
  if (settings.verify && settings.files.empty()) return "--verify after --send needs a FILE";
  if (!settings.verify && (settings.idleGiven || OriginOf(settings, KitKey::Dump) == "--dump"))
    return "--dump and --idle do nothing after --send without --verify";
  if (settings.verify)
    if (std::string problem = VerifyUsageProblem(settings); !problem.empty()) return problem;
  return TerminalUsageProblem(settings);
}

// The port is tried first, as the screen run's is: one that cannot be had
// is told before the file is converted.
int RunSend(const Settings& settings) {
  SetKitMemory(settings.memory);  // the screen run's checks look at it too
  if (settings.files.empty()) return SendAfterScreenRun(settings);
  // A program that does not fit the kit's memory is refused without
  // touching the port: its conversion and checks come first then.
  if (settings.memory.ranges.empty() && !PortTried(settings)) return FailureStatus();
  return SendFile(settings);
}
