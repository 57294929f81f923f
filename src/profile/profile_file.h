// A file of kit profiles (hex2kit.toml): a table [kit.NAME] of settings
// for each kit, and `default = "NAME"` for the kit used when none is named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/kit_keys.h"

struct ProfileValue {
  KitKey key;
  std::string text;  // as a flag would give it: a Text key decoded, ranges joined by commas
  int line = 0;
};

struct KitProfile {
  std::string name;
  int line = 0;
  std::vector<ProfileValue> values;  // in the order of the file
};

struct ProfileFile {
  std::string path;
  std::string defaultKit;  // empty when the file names none
  int defaultLine = 0;
  std::vector<KitProfile> kits;  // in the order of the file
};

// Reads the text of a profile file named `path`. Returns every problem as a
// line "PATH:LINE: message", in the order of the file; none when it is sound.
std::vector<std::string> ReadProfileText(std::string_view text, const std::string& path, ProfileFile& file);

// The kit named `name`; nullptr when the file has none of that name.
const KitProfile* FindKitProfile(const ProfileFile& file, std::string_view name);
