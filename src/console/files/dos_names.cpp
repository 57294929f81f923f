// DOS names over the host file system.
#include "console/files/dos_names.h"

#include <algorithm>
#include <cerrno>

#include "console/ascii_case.h"
#include "console/files/host_errors.h"
#include "console/files/host_files.h"

namespace {
// Translates the names given to the file services into host paths. With Dos naming, DosHostPath
// strips the drive, splits the rest at its separators and looks each component up in the directory
// found so far; with Host naming a name passes unchanged. The short names from
// ReadDirectoryEntries serve alias lookup, pattern matching and the KIT names, which must stay
// distinct within a directory. The naming in force is shared state, so a pattern should be split
// and matched under the same setting. Bad names and missing directories raise errors.
struct FoundComponent {
  std::string name;
  bool throughAlias = false;
};

// Passed along with the error number, so a bad name and a bad pattern, both BadFileName, can be
// told apart.
constexpr std::uint16_t BadNameAddress = 0x2040;
constexpr std::uint16_t MissingDirectoryAddress = 0x2041;
constexpr std::uint16_t UnreachableDirectoryAddress = 0x2042;
constexpr std::uint16_t BadPatternAddress = 0x2043;

FileNaming Naming = FileNaming::Dos;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenCharacter(char c) {
  // The cast matters where char is signed: bytes from 128 up, as in UTF-8 names, would be negative
  // and count as control characters.
  return static_cast<unsigned char>(c) < 32 ||
         std::string_view("\"*+,:;<=>?[]|").find(c) != std::string_view::npos;
}

bool IsDirectoryReference(std::string_view component) { return component == "." || component == ".."; }

// "A.B.C" is refused, while ".." passes as a directory reference.
bool HasSecondDot(std::string_view component) {
  return !IsDirectoryReference(component) && std::ranges::count(component, '.') > 1;
}

bool IsBadComponent(std::string_view component) {
  return std::ranges::any_of(component, IsForbiddenCharacter) || HasSecondDot(component);
}

// An empty pattern, as left by a name ending in a separator, is bad too.
bool IsBadPattern(std::string_view pattern) {
  const auto forbidden = [](char c) { return c != '*' && c != '?' && IsForbiddenCharacter(c); };
  return pattern.empty() || std::ranges::any_of(pattern, forbidden) || HasSecondDot(pattern);
}

// The "C:" of a name, or nothing.
std::string_view DriveOf(std::string_view name) {
  const bool letter =
      (name.size() >= 2) && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter && name[1] == ':' ? name.substr(0, 2) : std::string_view();
}

std::string_view WithoutDrive(std::string_view name) { return name.substr(DriveOf(name).size()); }

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Runs one step past the end to deliver the last component. Empty ones are dropped, so "\A\\B"
  // gives A and B. The views point into the caller's text.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) continue;
    if (i > start) components.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  return components;
}

bool EndsInHex(std::string_view name) {
  // The name must be longer than the extension, so ".hex" alone doesn't count and no KIT name
  // loses its whole base.
  return name.size() > 4 && UpperCased(name.substr(name.size() - 4)) == ".HEX";
}

// A short name made up for the entry, not its own name upper-cased.
bool IsAlias(const DirectoryEntry& entry) { return entry.shortName != UpperCased(entry.hostName); }

// Tries the stored name first, then a name differing only in case, then a short alias. The order
// lets a real name win over an alias spelled the same; a component that nothing matches is
// returned as given.
FoundComponent FoundName(const std::string& directory, std::string_view component, NameUse use) {
  if (IsDirectoryReference(component)) return {std::string(component), false};
  if (std::optional<std::string> stored = StoredHostName(directory, component)) return {*stored, false};
  const std::string wanted = UpperCased(component);
  const std::vector<DirectoryEntry> entries = ReadDirectoryEntries(directory.empty() ? "." : directory);
  // The KIT name of an aliased file is a host name, used as it is. Another
  // new file that differs only in case from an existing one replaces it,
  // unless that one is the KIT file of an aliased file, as a case twin's is.
  const bool hostName = use == NameUse::NewFile && IsKitNameOfAnAliasedFile(entries, component);
  // The entries come in host name order, so of several case twins the first in byte order is
  // taken: PROG.HEX before prog.hex.
  for (const DirectoryEntry& entry : entries)
    if (!hostName && UpperCased(entry.hostName) == wanted &&
        (use == NameUse::Existing || !IsKitNameOfAnAliasedFile(entries, entry.hostName)))
      return {entry.hostName, false};
  for (const DirectoryEntry& entry : entries)
    if (IsAlias(entry) && entry.shortName == wanted) return {entry.hostName, true};
  return {std::string(component), false};
}

// A KIT name formed from the host name of a file reached through an alias
// is a host name: the DOS name checks do not apply to it.
bool IsKitNameOfAliasedFile(const std::string& directory, std::string_view component) {
  return IsKitNameOfAnAliasedFile(ReadDirectoryEntries(directory.empty() ? "." : directory), component);
}

void RequireDirectory(const std::string& path) {
  const std::optional<HostFileStatus> status = StatusOfHostPath(path, FollowLink::Yes);
  if (!status) {
    // errno is read before any other call can change it. A file standing where a directory is
    // needed gets the same PathNotFound as a missing one.
    if (errno == ENOENT || errno == ENOTDIR) RaiseError(ErrorNumber::PathNotFound, MissingDirectoryAddress);
    RaiseHostError(errno, path, UnreachableDirectoryAddress);
  }
  if (!status->isDirectory) RaiseError(ErrorNumber::PathNotFound, MissingDirectoryAddress);
}

ResolvedName DosHostPath(std::string_view name, NameUse use) {
  const std::string_view path = WithoutDrive(name);
  if (path.empty()) RaiseError(ErrorNumber::BadFileName, BadNameAddress);
  const std::vector<std::string_view> components = SplitComponents(path);
  if (components.empty()) return {HostPathStart(DriveOf(name), true), false};  // separators alone: the root
  // The directory components are all checked before the first lookup, so a bad one is reported
  // even when an earlier directory is missing. The last component waits, because its KIT name
  // exemption needs the directory already found.
  if (std::any_of(components.begin(), components.end() - 1, IsBadComponent))
    RaiseError(ErrorNumber::BadFileName, BadNameAddress);
  ResolvedName resolved{HostPathStart(DriveOf(name), IsSeparator(path.front())), false};
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    resolved.hostPath = JoinPath(resolved.hostPath, FoundName(resolved.hostPath, components[i], use).name);
    // Each directory must exist before the next component is searched for inside it.
    RequireDirectory(resolved.hostPath);
  }
  const std::string_view last = components.back();
  if (IsBadComponent(last) && !(use == NameUse::NewFile && IsKitNameOfAliasedFile(resolved.hostPath, last)))
    RaiseError(ErrorNumber::BadFileName, BadNameAddress);
  const FoundComponent found = FoundName(resolved.hostPath, last, use);
  resolved.hostPath = JoinPath(resolved.hostPath, found.name);
  resolved.throughAlias = found.throughAlias;
  return resolved;
}

// Where the directory part of a name ends: after its last separator.
std::size_t PatternStart(std::string_view name) {
  const std::size_t separator =
      Naming == FileNaming::Dos ? name.find_last_of("\\/") : name.find_last_of(HostPathSeparators);
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// Blank-padded FCB field of a name part, "*" filling it with "?".
std::string FcbField(std::string_view part, std::size_t width) {
  std::string field;
  for (char c : part) {
    if (field.size() == width) break;
    if (c == '*') {
      field.resize(width, '?');
      break;
    }
    field += c;
  }
  field.resize(width, ' ');
  return field;
}

// The result has 11 characters with no dot: "PROG.HEX" becomes "PROG", four blanks and "HEX".
std::string FcbName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return FcbField(name.substr(0, dot), 8) + FcbField(extension, 3);
}
}  // namespace

void SetFileNaming(FileNaming naming) { Naming = naming; }

FileNaming FileNamingInForce() { return Naming; }

std::string JoinPath(std::string_view directory, std::string_view name) {
  // An empty directory adds no slash, so the path stays relative instead of starting at the root.
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

ResolvedName ResolveName(std::string_view name, NameUse use) {
  if (Naming == FileNaming::Host) return {std::string(name), false};
  return DosHostPath(name, use);
}

std::string HostPathOf(std::string_view name, NameUse use) { return ResolveName(name, use).hostPath; }

std::string ExactHostPathOf(std::string_view name) {
  // Resolving as a new file supplies the name checks and the directory; only the last component is
  // then replaced. With Dos naming "list.txt" gives LIST.TXT even where List.txt exists.
  const std::string resolved = HostPathOf(name, NameUse::NewFile);
  // The colon counts as a separator here so that "C:list.txt" leaves "list.txt", without its
  // drive.
  const std::size_t separator = name.find_last_of(Naming == FileNaming::Host ? HostPathSeparators : "\\/:");
  std::string last(separator == std::string_view::npos ? name : name.substr(separator + 1));
  if (Naming == FileNaming::Dos) last = UpperCased(last);  // a DOS name is its upper case
  const std::size_t slash = resolved.find_last_of(HostPathSeparators);
  return slash == std::string::npos ? std::string(last) : resolved.substr(0, slash + 1).append(last);
}

// "a.hex" gives "a.KIT" and "data.bin" gives "data.bin.KIT".
std::string KitNameOfHostName(std::string_view hostName) {
  std::string kitName(hostName);
  if (EndsInHex(hostName)) kitName.resize(hostName.size() - 4);
  return kitName + ".KIT";
}

std::string KitNameOfAliasedFile(std::string_view hostName, const std::vector<DirectoryEntry>& entries) {
  std::string kitName = KitNameOfHostName(hostName);
  // Names with ".KIT" added are as distinct as the host names. One with
  // ".hex" replaced can meet the KIT name of another HEX file (ROM.hex and
  // ROM.HEX, listed as ROM) or a name with ".KIT" added (a.hexx.hex and
  // a.hexx), and then takes ".KIT" added too.
  if (!EndsInHex(hostName)) return kitName;
  for (const DirectoryEntry& entry : entries) {
    // The file's own entry must be skipped, since its KIT name would meet itself.
    if (entry.hostName == hostName) continue;
    // For ROM.hex beside an unaliased ROM.HEX, both give "ROM.KIT", so the aliased file gets
    // "ROM.hex.KIT".
    const bool meets = IsKitNameOfAlias(entry, kitName) || (!IsAlias(entry) && EndsInHex(entry.hostName) &&
                                                            KitNameOfHostName(entry.shortName) == kitName);
    if (meets) return std::string(hostName) + ".KIT";
  }
  return kitName;
}

bool IsKitNameOfAlias(const DirectoryEntry& entry, std::string_view name) {
  // Accepts both forms whichever one KitNameOfAliasedFile would choose, so the answer needs no
  // look at the other entries. The comparison is case-sensitive.
  return IsAlias(entry) && (KitNameOfHostName(entry.hostName) == name || entry.hostName + ".KIT" == name);
}

bool IsKitNameOfAnAliasedFile(const std::vector<DirectoryEntry>& entries, std::string_view name) {
  return std::ranges::any_of(entries,
                             [name](const DirectoryEntry& entry) { return IsKitNameOfAlias(entry, name); });
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

NamePattern SplitNamePattern(std::string_view name) {
  const std::string_view drive = Naming == FileNaming::Dos ? DriveOf(name) : std::string_view();
  name.remove_prefix(drive.size());
  const std::size_t start = PatternStart(name);
  const std::string_view directory = name.substr(0, start);
  // "C:SUB\*.HEX" splits into drive "C:", directory "SUB\" and pattern "*.HEX". Without a
  // directory or a drive directory, the search stays in ".".
  NamePattern split{".", std::string(name.substr(start))};
  if (Naming == FileNaming::Host) {
    if (!directory.empty()) split.hostDirectory = directory;
    return split;
  }
  if (IsBadPattern(split.pattern)) RaiseError(ErrorNumber::BadFileName, BadPatternAddress);
  // The drive goes back in front so that the directory is looked up on it. Wildcards in the
  // directory part fail the name check there.
  if (!directory.empty())
    split.hostDirectory = HostPathOf(std::string(drive).append(directory));
  else if (std::string driveDirectory = HostPathStart(drive, false); !driveDirectory.empty())
    split.hostDirectory = std::move(driveDirectory);
  // HostPathOf requires only the directories before the last component, so the one to be searched
  // is checked here.
  RequireDirectory(split.hostDirectory);
  return split;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view shortName) {
  // Only the pattern is upper-cased; shortName must already be upper case.
  const std::string mask = FcbName(UpperCased(pattern));
  const std::string name = FcbName(shortName);
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

bool MatchesNamePattern(std::string_view pattern, const DirectoryEntry& entry) {
  if (Naming == FileNaming::Dos) return MatchesDosPattern(pattern, entry.shortName);
  return MatchesHostPattern(pattern, entry.hostName);
}

std::vector<DirectoryEntry> ReadDirectoryEntries(const std::string& hostDirectory) {
  std::vector<std::string> names = ListHostDirectory(hostDirectory);
  // Sorting makes the result independent of the order in which the host lists the directory;
  // FoundName relies on it when choosing between case twins.
  std::ranges::sort(names);
  return ShortNamesOf(names);
}
