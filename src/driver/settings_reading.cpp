// The flags, then the chosen kit's profile, then the defaults: every key
// read once, each problem named by its origin.
#include "driver/settings_reading.h"

#include <charconv>
#include <optional>

#include "console/ascii_case.h"
#include "console/files/host_files.h"
#include "driver/command_ports.h"
#include "driver/helpers/kit_profile_file.h"
#include "driver/helpers/output.h"
#include "driver/setting_values.h"
#include "ports/auto_port.h"
#include "receive/dump_text.h"

namespace {

struct Problems {
  std::vector<std::string> usage;    // the command line's, each a usage error
  std::vector<std::string> profile;  // the profile's, each "FILE:LINE: ..."
};

// The value's problem, named by where the value came from.
void Complain(Problems& problems, const KitSetting& setting, KitKey key, const std::string& problem) {
  const std::string name(InfoOf(key).name);
  if (setting.origin.empty())
    problems.usage.push_back("--" + name + problem);
  else
    problems.profile.push_back(setting.origin + ": " + name + problem);
}

void ReadKitKeys(const KitSettings& kit, Settings& settings, Problems& problems, bool givenOnly) {
  for (const KitKeyInfo& info : KitKeys()) {
    const KitSetting& setting = SettingOf(kit, info.key);
    if (givenOnly && !setting.given) continue;
    const std::string problem = ReadKitValue(info.key, ValueOf(kit, info.key), settings);
    if (!problem.empty()) Complain(problems, setting, info.key, problem);
  }
  // The one pair of keys that only go together.
  if (!givenOnly && settings.replies.pace == PaceBy::Prompt && settings.replies.prompt.empty())
    Complain(problems, SettingOf(kit, KitKey::Pace), KitKey::Pace,
             " prompt needs the kit's prompt, --prompt TEXT");
}

std::string_view GivenOr(std::string_view given, std::string_view longName) {
  return given.empty() ? OptionNamed(longName)->fallback : given;
}

bool ReadIdle(std::string_view text, int& millis) {
  constexpr int LongestIdle = 600000;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, millis);
  return error == std::errc() && stop == end && millis >= 1 && millis <= LongestIdle;
}

// The options that are no key of a kit: flags alone.
void ReadOtherOptions(const CommandOptions& options, Settings& settings, Problems& problems) {
  const std::string_view enter = GivenOr(options.enter, "--enter");
  if (const std::optional<EnterSends> sends = EnterSendsOf(enter))
    settings.enter = *sends;
  else
    problems.usage.push_back("--enter takes cr, lf or crlf, not " + std::string(enter));
  if (!options.range.empty() && !ReadAddressRange(options.range, settings.range))
    problems.usage.push_back("--range needs START-END in hex, START not above END, as 8000-80FF");
  settings.hasRange = !options.range.empty();
  if (!ReadIdle(GivenOr(options.idle, "--idle"), settings.idleMillis))
    problems.usage.push_back("--idle needs a number of milliseconds, 1 to 600000");
}

void CopyPlainOptions(const CommandOptions& options, Settings& settings) {
  settings.mode = options.mode;
  settings.modeOption = options.modeOption;
  settings.files = options.files;
  settings.output = options.output;
  settings.strict = options.strict;
  settings.terminal = options.terminal;
  settings.log = options.log;
  settings.raw = options.raw;
  settings.timestamps = options.timestamps;
  settings.enterGiven = !options.enter.empty();
  settings.idleGiven = !options.idle.empty();
  settings.verify = options.verify;
  settings.quiet = options.quiet;
  settings.json = options.json;
  settings.go = options.go;
  settings.goAddress = options.goAddress;
  settings.config = options.config;
  settings.kitNamed = !options.kitName.empty();
  settings.shell = options.shell;
}

// A port by its form: a device path, a COM port, the choice of the only one.
bool LooksLikePort(std::string_view name) {
  const std::string upper = UpperCased(name);
  const bool comPort = upper.starts_with("COM") && upper.size() > 3 &&
                       upper.find_first_not_of("0123456789", 3) == std::string::npos;
  return name.starts_with("/dev/") || name.starts_with("\\\\.\\") || comPort || name == AutoPortName;
}

// A file to send by its name or by what it is: a HEX or KIT file, or a
// plain file.
bool LooksLikeFileToSend(std::string_view name) {
  const std::string upper = UpperCased(name);
  for (std::string_view extension : {".HEX", ".IHX", ".KIT"})
    if (upper.ends_with(extension)) return true;
  const std::optional<HostFileStatus> status = StatusOfHostPath(std::string(name), FollowLink::Yes);
  return status && status->isRegularFile;
}

// The PORT out of the arguments, where the mode's row says it stands.
void TakePortArgument(const CommandOptions& options, PortFrom from, Settings& settings, Problems& problems) {
  switch (from) {
    case PortFrom::Nowhere:
      return;
    case PortFrom::SendArgument: {
      const std::string_view argument = options.sendArgument;
      if (argument.empty()) return;
      const bool portKnown = !settings.port.empty();
      if (settings.files.empty() && portKnown && !LooksLikePort(argument)) {
        settings.files.push_back(argument);
      } else if (settings.files.empty() && !LooksLikePort(argument) && LooksLikeFileToSend(argument)) {
        problems.usage.push_back(
            "--send " + std::string(argument) +
            ": no port is given; give one, --send PORT FILE, or port in a kit's profile");
      } else {
        settings.port = argument;
      }
      return;
    }
    case PortFrom::SoleArgument:
      if (settings.files.size() != 1) return;
      break;
    case PortFrom::FirstOfTwo:
      if (settings.files.size() != 2) return;
      break;
  }
  settings.port = settings.files.front();
  settings.files.erase(settings.files.begin());
}

int Report(const Problems& problems) {
  if (!problems.usage.empty()) return UsageError(problems.usage.front());
  for (const std::string& problem : problems.profile) ReportProblem(Failure::Usage, problem, /*bare=*/true);
  return problems.profile.empty() ? 0 : 2;
}

}  // namespace

int ReadSettings(const CommandOptions& options, Settings& settings) {
  const ModeRow& row = RowOf(options.mode);
  settings = Settings{};
  CopyPlainOptions(options, settings);
  // The flags first: a mistake on the command line is told as the command
  // line's, whatever the profile holds.
  Problems flagged;
  ReadKitKeys(options.kit, settings, flagged, /*givenOnly=*/true);
  if (!flagged.usage.empty()) return UsageError(flagged.usage.front());
  settings.kit = options.kit;
  if ((row.needs & NeedsProfile) != 0 && !FillFromKitProfile(options.config, options.kitName, settings))
    return 2;
  Problems problems;
  ReadKitKeys(settings.kit, settings, problems, /*givenOnly=*/false);
  ReadOtherOptions(options, settings, problems);
  TakePortArgument(options, row.portFrom, settings, problems);
  return Report(problems);
}

bool ResolvePortSetting(Settings& settings) {
  if (settings.port.empty()) return true;
  const std::optional<std::string> port = PortToOpen(settings.port);
  if (!port) return false;
  settings.port = *port;
  return true;
}

std::string OriginOf(const Settings& settings, KitKey key) {
  const KitSetting& setting = SettingOf(settings.kit, key);
  if (!setting.given) return "default";
  return setting.origin.empty() ? "--" + std::string(InfoOf(key).name) : setting.origin;
}
