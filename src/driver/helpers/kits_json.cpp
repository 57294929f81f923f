/*
 * Prints a JSON line per kit with the value a run would take for each key and where that value
 * comes from. PrintKitsJson selects the kits, PrintKit builds the line, and SettingsOf settles
 * each key by precedence before ValueObject gives its text a JSON type. A null kit stands for "no
 * kit" and may come with or without a file.
 */
#include "driver/helpers/kits_json.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "driver/helpers/json_lines.h"

namespace {

// A number as a number and ranges as a list; the rest as the text the key
// holds (a Text key's bytes decoded).
JsonObject ValueObject(KitKey key, std::string_view text) {
  switch (InfoOf(key).kind) {
    case ValueKind::Number: {
      std::uint64_t number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      // The whole text must be a number that fits: "9600" becomes 9600, while "96x" or a value
      // beyond 64 bits stays text.
      if (error == std::errc{} && end == text.data() + text.size()) return number;
      return text;
    }
    case ValueKind::Ranges: {
      JsonObject ranges = JsonObject::array();
      // For "0-10,20-30" the first comma is at 4, giving "0-10"; the next piece starts at 5 and
      // runs to the end. Empty text gives an empty list, and a trailing comma adds no empty item.
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        ranges.push_back(text.substr(at, comma - at));
        at = comma + 1;
      }
      return ranges;
    }
    default:
      return text;
  }
}

JsonObject SettingObject(KitKey key, std::string_view text, std::string_view origin) {
  JsonObject setting;
  setting["value"] = ValueObject(key, text);
  setting["origin"] = origin;
  return setting;
}

// What a run with this kit would take for each key.
JsonObject SettingsOf(const ProfileFile* file, const KitProfile* kit, const Settings& settings) {
  JsonObject all;
  for (const KitKeyInfo& info : KitKeys()) {
    const KitSetting& given = SettingOf(settings.kit, info.key);
    // An empty origin marks a value from a flag. One filled in from a profile has an origin and is
    // passed over here, so the chosen kit's values do not appear under other kits.
    if (given.given && given.origin.empty()) {
      all[std::string(info.name)] = SettingObject(info.key, given.text, "--" + std::string(info.name));
      continue;
    }
    // The fallback goes in first and is overwritten if the kit has the key; assigning to an
    // existing key keeps its place in the ordered object.
    all[std::string(info.name)] = SettingObject(info.key, info.fallback, "default");
    if (kit == nullptr) continue;
    for (const ProfileValue& value : kit->values)
      if (value.key == info.key)
        all[std::string(info.name)] =
            SettingObject(info.key, value.text, file->path + ":" + std::to_string(value.line));
  }
  return all;
}

int PrintKit(const ProfileFile* file, const KitProfile* kit, const Settings& settings) {
  JsonObject line;
  line["kit"] = kit == nullptr ? JsonObject() : JsonObject(kit->name);
  line["file"] = file == nullptr ? JsonObject() : JsonObject(file->path);
  line["line"] = kit == nullptr ? JsonObject() : JsonObject(kit->line);
  // `file` is read only when there is a kit, so a kit must come together with its file.
  line["default"] = kit != nullptr && kit->name == file->defaultKit;
  line["settings"] = SettingsOf(file, kit, settings);
  return PrintJsonLine(line);
}

}  // namespace

int PrintKitsJson(const ProfileFile* file, const Settings& settings) {
  if (file == nullptr || file->kits.empty()) return PrintKit(file, nullptr, settings);
  for (const KitProfile& kit : file->kits) {
    if (settings.kitNamed && kit.name != settings.kitName) continue;
    if (const int failure = PrintKit(file, &kit, settings)) return failure;
  }
  return 0;
}
