/*
 * Runs a terminal session from Settings: RequestOf copies the fields into a TalkRequest, Talk runs
 * it, and ReportTalk reports a bad end and picks the exit status. RunTerminal and TalkAfterSend
 * differ only in the portOpen mark. The port is read from settings.port alone, never from the list
 * of files.
 */
#include "driver/command_terminal.h"

#include <string>

#include "driver/helpers/output.h"
#include "serial/port_messages.h"
#include "talk/talk_session.h"
#include "talk/typed_keys.h"

namespace {

TalkRequest RequestOf(const Settings& settings) {
  TalkRequest request;
  request.port = settings.port;
  request.line = settings.line;
  request.enter = settings.enter;
  request.logPath = settings.log;
  request.raw = settings.raw;
  request.timestamps = settings.timestamps;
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
      // Only a port failure is reported with its kind, and its status then comes from
      // FailureStatus; the other bad ends return a plain 1.
      ReportFailureOf(Failure::Port, request.port, PortProblemText(result.port, request.line));
      return FailureStatus();
    case TalkEnd::LogFailed:
      ReportFailure(request.logPath, result.logProblem);
      return 1;
  }
  return 1;
}

int Talk(const TalkRequest& request) { return ReportTalk(request, RunTalkSession(request)); }

}  // namespace

std::string TerminalUsageProblem(const Settings& settings) {
  if (!settings.terminal && (!settings.log.empty() || settings.raw || settings.enterGiven))
    return "--enter, --log and --raw do nothing without --terminal";
  if (settings.timestamps && settings.log.empty()) return "--timestamps does nothing without --log";
  // With --send the files are what is sent, so the two checks below hold for terminal mode alone.
  if (settings.mode != CommandMode::Terminal) return {};
  // The port has its own setting, so a name still in the list is one too many.
  if (!settings.files.empty()) return "--terminal takes one PORT";
  if (settings.port.empty()) return "--terminal needs a PORT (or a kit profile with a port)";
  return {};
}

int RunTerminal(const Settings& settings) { return Talk(RequestOf(settings)); }

int TalkAfterSend(const Settings& settings) {
  TalkRequest request = RequestOf(settings);
  request.portOpen = true;
  return Talk(request);
}
