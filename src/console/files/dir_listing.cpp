// The text of a DOS directory listing.
#include "console/files/dir_listing.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "console/ascii_case.h"
#include "console/files/dos_names.h"

namespace {
// Builds a directory listing in two stages: MatchingEntries reads the directory, keeps the entries
// whose short names fit the pattern and sorts them, and the Listing functions turn that result
// into text without touching the disk. DosFormOfDirectory and FreeBytesIn supply the heading and
// the summary with what must be asked of the host. Failures raise no error here: an entry without
// a status is left out, an unresolved path is shown as given, and unknown free space counts as 0.
constexpr const char* LineEnd = "\r\n";

// 1234567 as "1,234,567".
std::string GroupedDigits(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // Works from the right so that earlier insertions don't shift later ones: 1234567 gets commas at
  // 4 and then at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string DateAndTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Hours 0 and 12 both show as 12, so 00:05 gives "12:05a" and 13:05 gives " 1:05p".
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
  return text;
}

// stat follows a symbolic link; lstat then describes the link itself, so a link whose target is
// gone is still listed.
bool StatusOf(const std::string& path, struct stat& status) {
  return stat(path.c_str(), &status) == 0 || lstat(path.c_str(), &status) == 0;
}

// Name order as DOS sorts a listing: by base name, then by extension.
bool ListsBefore(const ListedEntry& a, const ListedEntry& b) {
  const auto key = [](const std::string& name) {
    const std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    // Padding keeps base and extension apart: "AB.TXT" must sort before "ABC", but unpadded
    // "ABTXT" would come after it.
    base.resize(8, ' ');
    return base + (dot == std::string::npos ? "" : name.substr(dot + 1));
  };
  return key(a.shortName) < key(b.shortName);
}
}  // namespace

std::vector<ListedEntry> MatchingEntries(const std::string& hostDirectory, std::string_view pattern) {
  std::vector<ListedEntry> listed;
  for (const DirectoryEntry& entry : ReadDirectoryEntries(hostDirectory)) {
    struct stat status {};
    if (!MatchesDosPattern(pattern, entry.shortName) ||
        !StatusOf(JoinPath(hostDirectory, entry.hostName), status))
      continue;
    listed.push_back({entry.shortName, S_ISDIR(status.st_mode), static_cast<std::uint64_t>(status.st_size),
                      status.st_mtime});
  }
  std::ranges::stable_sort(listed, ListsBefore);
  return listed;
}

std::string ListingHeading(std::string_view dosDirectory) {
  std::string heading = " Volume in drive C has no label";
  heading += LineEnd;
  heading += " Directory of ";
  heading += dosDirectory;
  heading += LineEnd;
  heading += LineEnd;
  return heading;
}

std::string ListingLine(const ListedEntry& entry) {
  const std::size_t dot = entry.shortName.find('.');
  const std::string base = entry.shortName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : entry.shortName.substr(dot + 1);
  const std::string size = entry.isDirectory ? "<DIR>" : GroupedDigits(entry.size);
  char line[96];
  // A directory's <DIR> is left-aligned and a size right-aligned, both in 14 columns, so the date
  // starts in the same column.
  std::snprintf(line, sizeof line, entry.isDirectory ? "%-8s %-3s %-14s %s" : "%-8s %-3s %14s %s",
                base.c_str(), extension.c_str(), size.c_str(), DateAndTime(entry.modified).c_str());
  return line + std::string(LineEnd);
}

std::string ListingSummary(const std::vector<ListedEntry>& entries, std::uint64_t freeBytes) {
  std::uint64_t bytes = 0;
  for (const ListedEntry& entry : entries)
    if (!entry.isDirectory) bytes += entry.size;
  char text[160];
  // Directories count as files here but add no bytes. Both byte figures end in column 32 (9 + 9 +
  // 14).
  std::snprintf(text, sizeof text, "%9zu file(s) %14s bytes\r\n%32s bytes free\r\n", entries.size(),
                GroupedDigits(bytes).c_str(), GroupedDigits(freeBytes).c_str());
  return text;
}

std::string DosFormOfDirectory(const std::string& hostDirectory) {
  char* resolved = realpath(hostDirectory.c_str(), nullptr);
  std::string path = resolved != nullptr ? resolved : hostDirectory;
  // realpath allocates its result, already copied into path; freeing null after a failure does
  // nothing.
  std::free(resolved);
  std::ranges::replace(path, '/', '\\');
  return "C:" + UpperCased(path);
}

std::uint64_t FreeBytesIn(const std::string& hostDirectory) {
  struct statvfs volume {};
  if (statvfs(hostDirectory.c_str(), &volume) != 0) return 0;
  // Widened before multiplying, so that the product is computed in 64 bits.
  return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}
