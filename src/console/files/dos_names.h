// DOS names over the host file system: drive prefix, both separators,
// case-insensitive lookup, the DOS name checks and wildcard patterns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/files/short_alias.h"
#include "console/system.h"

// What a name is looked up for: a file or directory that is there, or the
// name of a file about to be written.
enum class NameUse : std::uint8_t { Existing, NewFile };

struct ResolvedName {
  std::string hostPath;
  bool throughAlias = false;  // the last component is a short alias of the file
};

// The host path a name given to the file services stands for. With Dos
// naming each existing component is found case-insensitively (an exact match
// first, then a short alias); a component not found stays as given. A new
// file's name is matched case-insensitively only when no case twins spell
// its base otherwise, so that twins never share a file. Stops the run on a
// bad name (64) or a missing directory (76).
ResolvedName ResolveName(std::string_view name, NameUse use);
std::string HostPathOf(std::string_view name, NameUse use = NameUse::Existing);
// The host path of `name` with its last component exactly as spelt (with
// Dos naming: its upper case, the DOS name itself): its directory found as
// by HostPathOf, but never a file that differs from it only in case.
std::string ExactHostPathOf(std::string_view name);

// True when `name` is a KIT name that `entry`, reached through its alias,
// may get: its host name with ".hex" replaced or with ".KIT" added.
bool IsKitNameOfAlias(const DirectoryEntry& entry, std::string_view name);
// The same for any of `entries`.
bool IsKitNameOfAnAliasedFile(const std::vector<DirectoryEntry>& entries, std::string_view name);
// The KIT name of a host file reached through a short alias: its name with
// ".hex" (in any case) replaced by ".KIT", or ".KIT" added when it has none.
std::string KitNameOfHostName(std::string_view hostName);
// The same among the entries of its directory, where no two aliased files
// may get one KIT name: ".KIT" is added when another's KIT name is this one.
std::string KitNameOfAliasedFile(std::string_view hostName, const std::vector<DirectoryEntry>& entries);

// A name whose last component may hold "*" and "?".
struct NamePattern {
  std::string hostDirectory;  // where to look, found as by HostPathOf
  std::string pattern;        // the last component, checked but for its wildcards
};
NamePattern SplitNamePattern(std::string_view name);
bool HasWildcard(std::string_view name);

// DOS wildcard matching on a short name: "*" fills the rest of the base or
// the extension with "?", and "?" matches any character or none.
bool MatchesDosPattern(std::string_view pattern, std::string_view shortName);
// The pattern as the current naming reads it: on the short name with Dos
// naming, as a shell pattern on the host name with Host naming.
bool MatchesNamePattern(std::string_view pattern, const DirectoryEntry& entry);

// The entries of a host directory but "." and "..", in name order, with
// their short names; none when it cannot be read.
std::vector<DirectoryEntry> ReadDirectoryEntries(const std::string& hostDirectory);

std::string JoinPath(std::string_view directory, std::string_view name);
