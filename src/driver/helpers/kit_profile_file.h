// The file of kit profiles as a run takes it: found (or named by --config),
// read, every value of every kit checked, and the chosen kit's values put
// under the flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/settings.h"
#include "profile/profile_file.h"

struct FoundProfile {
  bool found = false;  // false: no file in any place, and none named
  bool sound = true;   // false: its problems are printed already
  ProfileFile file;
};

// Reads the file that --config names, else the first found. Its problems,
// those of the file and those of every value of every kit, are printed all
// at once, in the order of the file.
FoundProfile ReadChosenProfile(std::string_view config);

// Every value of every kit of `file` read as a run would read it: a
// problem per bad value, "FILE:LINE: key ...", in the order of the file.
std::vector<std::string> KitValueProblems(const ProfileFile& file);

// Picks the kit (`kitName`, else the file's default) and gives each key of
// settings.kit that no flag gave its value from there, with its FILE:LINE.
// False when the file or the choice is bad: every problem printed already.
bool FillFromKitProfile(std::string_view config, std::string_view kitName, Settings& settings);

// "a, b", or "none".
std::string KitNamesOf(const ProfileFile& file);
