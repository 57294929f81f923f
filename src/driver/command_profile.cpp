// Finding, reading and applying the kit's profile; listing the kits.
#include "driver/command_profile.h"

#include <vector>

#include "check/kit_memory.h"
#include "driver/command_output.h"
#include "profile/profile_file.h"
#include "profile/profile_loading.h"
#include "profile/text_escapes.h"

namespace {

// Callers test `sound` first, then `found`. With no file to read, `found` is false and `sound`
// stays true, so the lack of a file is not a failure by itself. When `sound` is false the problems
// are printed already.
struct FoundFile {
  bool found = false;
  bool sound = true;
  ProfileFile file;
};

void PrintProblems(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) PrintError(problem + "\n");
}

FoundFile ReadChosenFile(const CommandOptions& options) {
  FoundFile found;
  const std::string path = options.config.empty() ? FindProfilePath() : std::string(options.config);
  if (path.empty()) return found;
  // Set before the file is read: a path that was chosen but gives problems must end as unsound,
  // not as if there were no file.
  found.found = true;
  const std::vector<std::string> problems = LoadProfileFile(path, found.file);
  PrintProblems(problems);
  found.sound = problems.empty();
  return found;
}

std::string KitNamesOf(const ProfileFile& file) {
  std::string names;
  for (const KitProfile& kit : file.kits) names.append(names.empty() ? "" : ", ").append(kit.name);
  return names.empty() ? "none" : names;
}

// Flags win, as a setting already given is left alone. A filled one counts as given from then on,
// so the first of two values for one key would stay. The origin, such as `FILE:12`, is what later
// tells a profile's value from a flag's.
void FillFrom(CommandOptions& options, const ProfileFile& file, const KitProfile& kit) {
  for (const ProfileValue& value : kit.values) {
    KitSetting& setting = SettingOf(options.kit, value.key);
    if (!setting.given) setting = {true, value.text, file.path + ":" + std::to_string(value.line)};
  }
}

// A value as it would be written in the file.
std::string ShownValue(const ProfileValue& value) {
  switch (InfoOf(value.key).kind) {
    case ValueKind::Number:
      return value.text;
    case ValueKind::Text: {
      // A literal string, whose backslashes are the escapes; a quote in it as \x27.
      std::string shown = EscapedText(value.text);
      // Each search starts again at the spot just replaced. The text put there holds no quote, so
      // the loop moves on and ends: it's becomes it\x27s.
      for (std::size_t quote = shown.find('\''); quote != std::string::npos; quote = shown.find('\'', quote))
        shown.replace(quote, 1, "\\x27");
      return "'" + shown + "'";
    }
    default:
      return "\"" + value.text + "\"";
  }
}

}  // namespace

bool ApplyKitProfile(CommandOptions& options) {
  const FoundFile found = ReadChosenFile(options);
  if (!found.sound) return false;
  if (!found.found) {
    // Having no file matters only when --kit asks for a kit by name; otherwise the flags alone are
    // enough.
    if (options.kitName.empty()) return true;
    PrintError("hex2kit: --kit " + std::string(options.kitName) + ": no file of kit profiles; looked for " +
               ProfilePlacesText() + "\n");
    return false;
  }
  const ProfileFile& file = found.file;
  const std::string name = options.kitName.empty() ? file.defaultKit : std::string(options.kitName);
  // Without --kit and without a default in the file, no kit is chosen and the options stay as the
  // flags left them.
  if (name.empty()) return true;
  const KitProfile* kit = FindKitProfile(file, name);
  if (kit == nullptr) {
    PrintError("hex2kit: " + file.path + " has no kit " + name + "; its kits: " + KitNamesOf(file) + "\n");
    return false;
  }
  FillFrom(options, file, *kit);
  const KitSetting& memory = SettingOf(options.kit, KitKey::Memory);
  // Only a value filled from the profile has an origin. For one without it, options.memory is left
  // untouched.
  if (!memory.origin.empty()) ReadKitMemory(memory.text, options.memory);  // read sound already
  return true;
}

std::string ProfileProblemOf(const CommandOptions& options, std::string_view problem) {
  for (const KitKeyInfo& info : KitKeys()) {
    const std::string flag = "--" + std::string(info.name);
    const KitSetting& setting = SettingOf(options.kit, info.key);
    if (setting.origin.empty() || !problem.starts_with(flag)) continue;
    const std::string_view rest = problem.substr(flag.size());
    // The key's name must end here, so that a longer flag with the same beginning is not taken for
    // it. With the key `go`, "--go has no address" matches and becomes "FILE:LINE: go has no
    // address", while "--gone" does not.
    if (rest.empty() || rest[0] == ' ' || rest[0] == ':')
      return setting.origin + ": " + std::string(info.name) + std::string(rest);
  }
  return {};
}

int ListKits(const CommandOptions& options) {
  const FoundFile found = ReadChosenFile(options);
  // The exit status is 2 for a file with problems, 0 when there is no file, and 1 when the list
  // could not be written.
  if (!found.sound) return 2;
  if (!found.found) {
    PrintOut("No file of kit profiles; looked for " + ProfilePlacesText() + "\n");
    return 0;
  }
  const ProfileFile& file = found.file;
  std::string text = "Kits of " + file.path + ":\n";
  if (file.kits.empty()) text += "  none\n";
  for (const KitProfile& kit : file.kits) {
    if (&kit != &file.kits.front()) text += "\n";
    text += "[kit." + kit.name + "]  # " + file.path + ":" + std::to_string(kit.line);
    if (kit.name == file.defaultKit) text += ", the default";
    text += "\n";
    for (const ProfileValue& value : kit.values)
      text += std::string(InfoOf(value.key).name) + " = " + ShownValue(value) + "\n";
  }
  return PrintOut(text) == 0 ? 0 : 1;
}
