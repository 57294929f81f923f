// The text of a DOS directory listing.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct ListedEntry {
  std::string shortName;  // "NAME.EXT" or "NAME"
  bool isDirectory = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The entries of `hostDirectory` whose short names match the DOS pattern, in
// name order.
std::vector<ListedEntry> MatchingEntries(const std::string& hostDirectory, std::string_view pattern);

// Volume and directory lines and the empty line after them; CR LF ends.
std::string ListingHeading(std::string_view dosDirectory);
// Base name in columns 1-8, extension in 10-12, then size or <DIR>, date, time.
std::string ListingLine(const ListedEntry& entry);
std::string ListingSummary(const std::vector<ListedEntry>& entries, std::uint64_t freeBytes);

// A host directory as DOS shows it: "C:\WORK\SUB".
std::string DosFormOfDirectory(const std::string& hostDirectory);
std::uint64_t FreeBytesIn(const std::string& hostDirectory);
