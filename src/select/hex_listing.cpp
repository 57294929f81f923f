// The HEX file listing: the shell's directory listing read into CandidateTable.
#include "select/hex_listing.h"

#include <string>

#include "console/console.h"
#include "console/system.h"
#include "state/program_state.h"

namespace {

constexpr int ListingChannel = 1;
constexpr std::size_t EntryLength = 9;

// The entry a listing line stands for: its name field (columns 1-8) without
// leading blanks, padded to 9 characters; "" when columns 10-12 are not HEX.
std::string EntryForLine(const std::string& line) {
  if (line.size() < 12 || line.compare(9, 3, "HEX") != 0) return {};
  std::string name = line.substr(0, 8);
  name.erase(0, name.find_first_not_of(' '));
  name.resize(EntryLength, ' ');
  return name;
}

}  // namespace

void ReadHexListing() {
  Program.CandidateTable.clear();
  OpenExactForReading(ListingChannel, ListingFile);
  std::string line;
  while (!AtEnd(ListingChannel)) {
    ReadLine(ListingChannel, line);
    std::string entry = EntryForLine(line);
    if (!entry.empty()) Program.CandidateTable.push_back(std::move(entry));
  }
  CloseFile(ListingChannel);
  Program.CandidateCount = static_cast<int>(Program.CandidateTable.size());
}

ListingOutcome ListHexFiles() {
  // The shell writes its not-found report at the cursor, so it has to stand
  // on the cell that is tested afterwards.
  PlaceCursor(21, 3);
  RunShellCommand("DIR *.HEX >DFL.TMP");
  if (ReadScreenChar(21, 3) == 'F') return ListingOutcome::NoHexFile;
  ReadHexListing();
  return ListingOutcome::Listed;
}
