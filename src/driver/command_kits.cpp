// Listing the kits of the file of kit profiles (with --json, kits_json.h).
#include "driver/command_kits.h"

#include <string>

#include "driver/helpers/json_lines.h"
#include "driver/helpers/kit_profile_file.h"
#include "driver/helpers/kits_json.h"
#include "driver/helpers/output.h"
#include "profile/profile_loading.h"
#include "profile/text_escapes.h"

namespace {

// A value as it would be written in the file.
std::string ShownValue(KitKey key, std::string_view text) {
  switch (InfoOf(key).kind) {
    case ValueKind::Number:
      return std::string(text);
    case ValueKind::Text: {
      // A literal string, whose backslashes are the escapes; a quote in it as \x27.
      std::string shown = EscapedText(text);
      for (std::size_t quote = shown.find('\''); quote != std::string::npos; quote = shown.find('\'', quote))
        shown.replace(quote, 1, "\\x27");
      return "'" + shown + "'";
    }
    default:
      return "\"" + std::string(text) + "\"";
  }
}

std::string KitsText(const ProfileFile& file) {
  std::string text = "Kits of " + file.path + ":\n";
  if (file.kits.empty()) text += "  none\n";
  for (const KitProfile& kit : file.kits) {
    if (&kit != &file.kits.front()) text += "\n";
    text += "[kit." + kit.name + "]  # " + file.path + ":" + std::to_string(kit.line);
    if (kit.name == file.defaultKit) text += ", the default";
    text += "\n";
    for (const ProfileValue& value : kit.values)
      text += std::string(InfoOf(value.key).name) + " = " + ShownValue(value.key, value.text) + "\n";
  }
  return text;
}

// Every key of the chosen kit, its value and where it came from.
std::string OriginsText(const Settings& settings) {
  std::string text = "\nThe settings of " +
                     (settings.kitName.empty() ? "no kit" : "kit " + settings.kitName) +
                     ", and where each comes from:\n";
  for (const KitKeyInfo& info : KitKeys())
    text += std::string(info.name) + " = " + ShownValue(info.key, ValueOf(settings.kit, info.key)) + "  # " +
            OriginOf(settings, info.key) + "\n";
  return text;
}

bool AnyFlagGiven(const Settings& settings) {
  for (const KitKeyInfo& info : KitKeys())
    if (OriginOf(settings, info.key).starts_with("--")) return true;
  return false;
}

}  // namespace

int ListKits(const Settings& settings) {
  const FoundProfile found = ReadChosenProfile(settings.config);
  if (!found.sound) return 2;
  if (JsonLines()) return PrintKitsJson(found.found ? &found.file : nullptr, settings) == 0 ? 0 : 1;
  std::string text = found.found ? KitsText(found.file)
                                 : "No file of kit profiles; looked for " + ProfilePlacesText() + "\n";
  if (settings.kitNamed || AnyFlagGiven(settings)) text += OriginsText(settings);
  return PrintOut(text) == 0 ? 0 : 1;
}
