/*
 * Finds, loads and checks a file of kit profiles, then lays the chosen kit's values under the
 * settings already given. FillFromKitProfile drives this: ReadChosenProfile loads the file and has
 * the values tried only if loading found no problem, and a kit is picked only from a sound file.
 * Problems are printed where they are found, so a caller that gets false has nothing to add.
 */
#include "driver/helpers/kit_profile_file.h"

#include <algorithm>
#include <utility>

#include "driver/helpers/output.h"
#include "driver/setting_values.h"
#include "profile/profile_loading.h"

namespace {

void PrintProblems(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) ReportProblem(Failure::Usage, problem, /*bare=*/true);
}

}  // namespace

FoundProfile ReadChosenProfile(std::string_view config) {
  FoundProfile found;
  const std::string path = config.empty() ? FindProfilePath() : std::string(config);
  // Without a path the result stays not found but sound, so a missing file becomes an error only
  // when a kit was asked for by name.
  if (path.empty()) return found;
  found.found = true;
  std::vector<std::string> problems = LoadProfileFile(path, found.file);
  if (problems.empty()) problems = KitValueProblems(found.file);
  PrintProblems(problems);
  found.sound = problems.empty();
  return found;
}

std::vector<std::string> KitValueProblems(const ProfileFile& file) {
  std::vector<std::pair<int, std::string>> found;
  for (const KitProfile& kit : file.kits) {
    // The values are read into throwaway settings, new for each kit, so the trial neither touches
    // the run's settings nor carries over from one kit to the next.
    Settings scratch;
    for (const ProfileValue& value : kit.values) {
      const std::string problem = ReadKitValue(value.key, value.text, scratch);
      if (!problem.empty())
        found.emplace_back(value.line, file.path + ":" + std::to_string(value.line) + ": " +
                                           std::string(InfoOf(value.key).name) + problem);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& one, const auto& other) { return one.first < other.first; });
  std::vector<std::string> problems;
  for (auto& [line, problem] : found) problems.push_back(std::move(problem));
  return problems;
}

std::string KitNamesOf(const ProfileFile& file) {
  std::string names;
  for (const KitProfile& kit : file.kits) names.append(names.empty() ? "" : ", ").append(kit.name);
  return names.empty() ? "none" : names;
}

bool FillFromKitProfile(std::string_view config, std::string_view kitName, Settings& settings) {
  const FoundProfile found = ReadChosenProfile(config);
  if (!found.sound) return false;
  if (!found.found) {
    if (kitName.empty()) return true;
    ReportProblem(Failure::Usage, "--kit " + std::string(kitName) + ": no file of kit profiles; looked for " +
                                      ProfilePlacesText());
    return false;
  }
  const ProfileFile& file = found.file;
  const std::string name = kitName.empty() ? file.defaultKit : std::string(kitName);
  // Neither a named kit nor a default in the file is no error: the settings stay as they are.
  if (name.empty()) return true;
  const KitProfile* kit = FindKitProfile(file, name);
  if (kit == nullptr) {
    ReportProblem(Failure::Usage, file.path + " has no kit " + name + "; its kits: " + KitNamesOf(file));
    return false;
  }
  settings.kitName = name;
  for (const ProfileValue& value : kit->values) {
    KitSetting& setting = SettingOf(settings.kit, value.key);
    // A setting given before, as by a flag, wins over the profile. The origin stored here is what
    // later tells a profile's value from a flag's.
    if (!setting.given) setting = {true, value.text, file.path + ":" + std::to_string(value.line)};
  }
  return true;
}
