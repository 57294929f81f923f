// DOS short names (8.3) for host names, with "~N" aliases for the long ones.
#include "console/files/short_alias.h"

#include <set>

#include "console/ascii_case.h"

namespace {
constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;

bool IsShortNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsShortNamePart(std::string_view part, std::size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  for (char c : part)
    if (!IsShortNameCharacter(c)) return false;
  return true;
}

// Upper case; blanks and dots dropped; any other character DOS refuses in a
// name (bytes above 127 too) becomes "_".
std::string ShortNameCharacters(std::string_view part) {
  std::string text;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    text += IsShortNameCharacter(c) ? UpperCase(c) : '_';
  }
  return text;
}

struct AliasBasis {
  std::string base;
  std::string extension;
};

// The base and extension an alias is made from: the extension is what follows
// the last dot (leading dots do not count).
AliasBasis AliasBasisOf(std::string_view hostName) {
  const std::size_t leadingDots = hostName.find_first_not_of('.');
  if (leadingDots != std::string_view::npos) hostName.remove_prefix(leadingDots);
  const std::size_t dot = hostName.rfind('.');
  AliasBasis basis{ShortNameCharacters(hostName.substr(0, dot)), ""};
  if (dot != std::string_view::npos)
    basis.extension = ShortNameCharacters(hostName.substr(dot + 1)).substr(0, ExtensionLength);
  if (basis.base.empty()) basis.base.push_back('_');
  return basis;
}

std::string AliasOf(const AliasBasis& basis, int number) {
  std::string tail(1, '~');
  tail += std::to_string(number);
  std::string alias = basis.base.substr(0, BaseLength - tail.size()) + tail;
  if (!basis.extension.empty()) alias += "." + basis.extension;
  return alias;
}

std::string FreeAlias(std::string_view hostName, std::set<std::string>& takenNames) {
  const AliasBasis basis = AliasBasisOf(hostName);
  for (int number = 1;; ++number) {
    std::string alias = AliasOf(basis, number);
    if (takenNames.insert(alias).second) return alias;
  }
}
}  // namespace

bool FitsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsShortNamePart(name, BaseLength);
  return IsShortNamePart(name.substr(0, dot), BaseLength) &&
         IsShortNamePart(name.substr(dot + 1), ExtensionLength);
}

std::vector<DirectoryEntry> ShortNamesOf(const std::vector<std::string>& sortedHostNames) {
  // Of names that differ only in case, the first in name order keeps the
  // plain name: upper-case letters sort before lower-case ones, so that is
  // the all-upper-case one when there is one.
  std::set<std::string> takenNames;
  std::vector<bool> keepsPlainName(sortedHostNames.size(), false);
  for (std::size_t i = 0; i < sortedHostNames.size(); ++i)
    if (FitsShortName(sortedHostNames[i]))
      keepsPlainName[i] = takenNames.insert(UpperCased(sortedHostNames[i])).second;
  std::vector<DirectoryEntry> entries;
  entries.reserve(sortedHostNames.size());
  for (std::size_t i = 0; i < sortedHostNames.size(); ++i) {
    const std::string& name = sortedHostNames[i];
    std::string shortName = keepsPlainName[i] ? UpperCased(name) : FreeAlias(name, takenNames);
    entries.push_back({name, std::move(shortName)});
  }
  return entries;
}
