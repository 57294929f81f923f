// hex2kit --send PORT [FILE]: a KIT file sent as it is, a HEX file converted
// first, or the screen run with the send at its end.
#include "driver/command_send.h"

#include <string_view>

#include "console/ascii_case.h"
#include "console/device.h"
#include "driver/command_convert.h"
#include "driver/command_kit_name.h"
#include "driver/command_output.h"
#include "driver/program_driver.h"
#include "send/kit_sender.h"
#include "send/screen_send.h"
#include "send/send_messages.h"
#include "send/send_progress.h"
#include "serial/line_settings.h"

namespace {

LineChoice ChoiceOf(const CommandOptions& options) { return ReadLineChoice(options.line); }

// A FILE whose extension is .KIT, in any case, is sent as it is.
bool IsKitFile(std::string_view file) {
  const std::size_t dot = ExtensionDotOf(file);
  return dot != std::string_view::npos && UpperCased(file.substr(dot)) == ".KIT";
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
  if (result.end == SendEnd::Sent) {
    PrintOut(SentText(result.sentBytes, request.port) + "\n");
    return 0;
  }
  ReportFailure(request.port, SendFailureText(result, request.line));
  return 1;
}

int SendFile(const CommandOptions& options, const LineChoice& choice) {
  std::string kitFile(options.files[0]);
  if (!IsKitFile(kitFile) && !ConvertForSending(options, kitFile)) return 1;
  const SendRequest request{std::string(options.port), kitFile, choice.line, choice.pacing,
                            StandardErrorIsTerminal() ? ProgressView::TerminalLine : ProgressView::None};
  return ReportSend(request, SendKitFile(request));
}

int SendAfterScreenRun(const CommandOptions& options, const LineChoice& choice) {
  if (ConsoleIsRedirected()) {
    PrintError(
        "hex2kit: --send without a FILE runs the screen, which needs a terminal; give a FILE to send\n");
    return 2;
  }
  AskScreenSend(std::string(options.port), choice.line, choice.pacing);
  return RunInteractive();
}

}  // namespace

std::string SendUsageProblem(const CommandOptions& options) {
  if (options.files.size() > 1) return "--send takes one FILE";
  if (!options.files.empty() && options.files[0] == "-") return "--send needs a FILE, not standard input";
  if (options.output == "-") return "-o - cannot be used with --send";
  if (options.port.empty()) return "--send needs a PORT";
  return ChoiceOf(options).problem;
}

int RunSend(const CommandOptions& options) {
  const LineChoice choice = ChoiceOf(options);
  if (!choice.rateProblem.empty()) {
    ReportFailure(options.port, choice.rateProblem);
    return 1;
  }
  if (options.files.empty()) return SendAfterScreenRun(options, choice);
  return SendFile(options, choice);
}
