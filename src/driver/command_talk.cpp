/*
 * Turns the parsed options into one TalkRequest, runs the session on it and maps the way it ended
 * to exit status 0 or 1. RunTalk settles the port and line itself, while TalkAfterSend takes both
 * from the send before it; both then go through Talk, which reports whatever ended the session.
 * TalkUsageProblem is the check meant to come first, since RequestOf replaces an unknown --enter
 * word with a carriage return without a message.
 */
#include "driver/command_talk.h"

#include <optional>
#include <string>

#include "driver/command_output.h"
#include "driver/command_ports.h"
#include "serial/port_messages.h"
#include "talk/talk_session.h"
#include "talk/typed_keys.h"

namespace {

TalkRequest RequestOf(const CommandOptions& options, const std::string& port, const LineSettings& line) {
  TalkRequest request;
  request.port = port;
  request.line = line;
  request.enter = EnterSendsOf(options.enter).value_or(EnterSends::CarriageReturn);
  request.logPath = std::string(options.log);
  request.raw = options.raw;
  request.timestamps = options.timestamps;
  return request;
}

int ReportTalk(const TalkRequest& request, const TalkResult& result) {
  switch (result.end) {
    case TalkEnd::Left:
      return 0;
    case TalkEnd::Stopped:
      ReportFailure(request.port, "interrupted");
      return 1;
    case TalkEnd::PortFailed:
      ReportFailure(request.port, PortProblemText(result.port, request.line));
      return 1;
    case TalkEnd::LogFailed:
      ReportFailure(request.logPath, result.logProblem);
      return 1;
  }
  // The switch has no default, so this return serves only a value outside the named ends and
  // counts it as a failure.
  return 1;
}

int Talk(const TalkRequest& request) { return ReportTalk(request, RunTalkSession(request)); }

}  // namespace

std::string TalkUsageProblem(const CommandOptions& options) {
  if (!EnterSendsOf(options.enter)) return "--enter takes cr, lf or crlf, not " + std::string(options.enter);
  const bool alone = options.mode == CommandMode::Terminal;
  if (!options.terminal && (!options.log.empty() || options.raw || options.enter != "cr"))
    return "--enter, --log and --raw do nothing without --terminal";
  if (options.timestamps && options.log.empty()) return "--timestamps does nothing without --log";
  // Options that go with another mode are judged no further; the PORT count and the line choice
  // matter only to a session on its own.
  if (!alone) return {};
  if (options.files.size() > 1) return "--terminal takes one PORT";
  if (options.files.empty() && PortOf(options).empty())
    return "--terminal needs a PORT (or a kit profile with a port)";
  return ReadLineChoice(LineOptionsOf(options)).problem;
}

int RunTalk(const CommandOptions& options) {
  const LineChoice choice = ReadLineChoice(LineOptionsOf(options));
  // A PORT given beats the kit profile's.
  const std::string given(options.files.empty() ? PortOf(options) : options.files[0]);
  // TalkUsageProblem passes on only the choice's `problem`; a rate problem is held until here,
  // where it is reported against the port before any attempt to open it.
  if (!choice.rateProblem.empty()) {
    ReportFailure(given, choice.rateProblem);
    return 1;
  }
  const std::optional<std::string> port = PortToOpen(given);
  if (!port) return 1;
  return Talk(RequestOf(options, *port, choice.line));
}

int TalkAfterSend(const CommandOptions& options, const std::string& port, const LineSettings& line) {
  TalkRequest request = RequestOf(options, port, line);
  request.portOpen = true;
  return Talk(request);
}
