// DOS names over the host file system.
#include "console/files/dos_names.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "console/ascii_case.h"
#include "console/files/host_errors.h"

namespace {
constexpr std::uint16_t BadNameAddress = 0x2040;
constexpr std::uint16_t MissingDirectoryAddress = 0x2041;
constexpr std::uint16_t UnreachableDirectoryAddress = 0x2042;
constexpr std::uint16_t BadPatternAddress = 0x2043;

FileNaming Naming = FileNaming::Dos;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenCharacter(char c) {
  return static_cast<unsigned char>(c) < 32 ||
         std::string_view("\"*+,:;<=>?[]|").find(c) != std::string_view::npos;
}

bool IsDirectoryReference(std::string_view component) { return component == "." || component == ".."; }

bool HasSecondDot(std::string_view component) {
  return !IsDirectoryReference(component) && std::ranges::count(component, '.') > 1;
}

bool IsBadComponent(std::string_view component) {
  return std::ranges::any_of(component, IsForbiddenCharacter) || HasSecondDot(component);
}

bool IsBadPattern(std::string_view pattern) {
  const auto forbidden = [](char c) { return c != '*' && c != '?' && IsForbiddenCharacter(c); };
  return pattern.empty() || std::ranges::any_of(pattern, forbidden) || HasSecondDot(pattern);
}

// "C:" names the one host file system.
std::string_view WithoutDrive(std::string_view name) {
  const bool letter =
      (name.size() >= 2) && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter && name[1] == ':' ? name.substr(2) : name;
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) continue;
    if (i > start) components.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  return components;
}

std::string FoundName(const std::string& directory, std::string_view component) {
  struct stat status {};
  if (IsDirectoryReference(component) || lstat(JoinPath(directory, component).c_str(), &status) == 0)
    return std::string(component);
  const std::string wanted = UpperCased(component);
  const std::vector<DirectoryEntry> entries = ReadDirectoryEntries(directory.empty() ? "." : directory);
  for (const DirectoryEntry& entry : entries)
    if (UpperCased(entry.hostName) == wanted) return entry.hostName;
  for (const DirectoryEntry& entry : entries)
    if (entry.shortName == wanted) return entry.hostName;
  return std::string(component);
}

void RequireDirectory(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) RaiseError(ErrorNumber::PathNotFound, MissingDirectoryAddress);
    RaiseHostError(errno, path, UnreachableDirectoryAddress);
  }
  if (!S_ISDIR(status.st_mode)) RaiseError(ErrorNumber::PathNotFound, MissingDirectoryAddress);
}

std::string DosHostPath(std::string_view name) {
  const std::string_view path = WithoutDrive(name);
  if (path.empty()) RaiseError(ErrorNumber::BadFileName, BadNameAddress);
  const std::vector<std::string_view> components = SplitComponents(path);
  if (std::ranges::any_of(components, IsBadComponent)) RaiseError(ErrorNumber::BadFileName, BadNameAddress);
  std::string host = IsSeparator(path.front()) ? "/" : "";
  for (std::size_t i = 0; i < components.size(); ++i) {
    host = JoinPath(host, FoundName(host, components[i]));
    if (i + 1 < components.size()) RequireDirectory(host);
  }
  return host;
}

// Where the directory part of a name ends: after its last separator.
std::size_t PatternStart(std::string_view name) {
  const std::size_t separator = Naming == FileNaming::Dos ? name.find_last_of("\\/") : name.rfind('/');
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

std::string FcbName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return FcbField(name.substr(0, dot), 8) + FcbField(extension, 3);
}
}  // namespace

void SetFileNaming(FileNaming naming) { Naming = naming; }

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

std::string HostPathOf(std::string_view name) {
  if (Naming == FileNaming::Host) return std::string(name);
  std::string host = DosHostPath(name);
  return host.empty() ? "." : host;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

NamePattern SplitNamePattern(std::string_view name) {
  if (Naming == FileNaming::Dos) name = WithoutDrive(name);
  const std::size_t start = PatternStart(name);
  const std::string_view directory = name.substr(0, start);
  NamePattern split{".", std::string(name.substr(start))};
  if (Naming == FileNaming::Host) {
    if (!directory.empty()) split.hostDirectory = directory;
    return split;
  }
  if (IsBadPattern(split.pattern)) RaiseError(ErrorNumber::BadFileName, BadPatternAddress);
  if (!directory.empty()) split.hostDirectory = HostPathOf(directory);
  RequireDirectory(split.hostDirectory);
  return split;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view shortName) {
  const std::string mask = FcbName(UpperCased(pattern));
  const std::string name = FcbName(shortName);
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

bool MatchesNamePattern(std::string_view pattern, const DirectoryEntry& entry) {
  if (Naming == FileNaming::Dos) return MatchesDosPattern(pattern, entry.shortName);
  return fnmatch(std::string(pattern).c_str(), entry.hostName.c_str(), 0) == 0;
}

std::vector<DirectoryEntry> ReadDirectoryEntries(const std::string& hostDirectory) {
  std::vector<std::string> names;
  if (DIR* directory = opendir(hostDirectory.c_str())) {
    while (const dirent* entry = readdir(directory))
      if (!IsDirectoryReference(entry->d_name)) names.emplace_back(entry->d_name);
    closedir(directory);
  }
  std::ranges::sort(names);
  return ShortNamesOf(names);
}
