// The shell command: the one command the program gives it is a DIR listing
// with its output sent to a file.
#include <optional>
#include <string>

#include "console/ascii_case.h"
#include "console/console.h"
#include "console/files/dir_listing.h"
#include "console/files/dos_names.h"
#include "console/files/file_channels.h"
#include "console/files/host_files.h"
#include "console/system.h"

namespace {
// The listing is written on a channel of its own, the last one.
constexpr int ListingChannel = ChannelCount;

struct DirCommand {
  std::string pattern;     // "*.*" when none is given
  std::string outputFile;  // empty: the listing goes to the console
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDirWord(std::string_view line) {
  if (line.size() < 3 || UpperCased(line.substr(0, 3)) != "DIR") return false;
  return line.size() == 3 || line[3] == ' ' || line[3] == '>';
}

// "DIR [pattern] [>file]", blanks optional around ">".
std::optional<DirCommand> ParseDirCommand(std::string_view commandLine) {
  const std::string_view line = Trimmed(commandLine);
  if (!IsDirWord(line)) return std::nullopt;
  const std::string_view arguments = line.substr(3);
  const std::size_t arrow = arguments.find('>');
  DirCommand command{std::string(Trimmed(arguments.substr(0, arrow))), ""};
  if (arrow != std::string_view::npos) command.outputFile = Trimmed(arguments.substr(arrow + 1));
  const bool badOutput =
      arrow != std::string_view::npos &&
      (command.outputFile.empty() || command.outputFile.find_first_of(" >") != std::string::npos);
  if (badOutput || command.pattern.find(' ') != std::string::npos) return std::nullopt;
  if (command.pattern.empty()) command.pattern = "*.*";
  return command;
}

// A listing pattern without an extension lists every extension, as DIR does.
std::string ListingPattern(std::string pattern) {
  if (pattern.find('.') == std::string::npos) pattern += ".*";
  return pattern;
}

std::string ListingText(const DirCommand& command, bool& anyMatched) {
  const NamePattern split = SplitNamePattern(command.pattern);
  const std::vector<ListedEntry> entries =
      MatchingEntries(split.hostDirectory, ListingPattern(split.pattern));
  anyMatched = !entries.empty();
  std::string text = ListingHeading(DosFormOfDirectory(split.hostDirectory));
  for (const ListedEntry& entry : entries) text += ListingLine(entry);
  if (anyMatched) text += ListingSummary(entries, FreeBytesIn(split.hostDirectory));
  return text;
}

// The listing file is made anew under exactly its name and put in place
// whole: an older file or symbolic link of that name is replaced, so
// nothing is ever written through a link, and another run reading it at
// the same time reads a whole listing.
void WriteListingFile(std::string_view name, std::string_view text) {
  OpenExactForReplacing(ListingChannel, name);
  WriteToFile(ListingChannel, text);
  CloseFile(ListingChannel);
}
}  // namespace

void RunShellCommand(std::string_view commandLine) {
  const std::optional<DirCommand> command = ParseDirCommand(commandLine);
  if (!command) {
    WriteStandardOutput("Bad command or file name\r\n");
    return;
  }
  bool anyMatched = false;
  const std::string listing = ListingText(*command, anyMatched);
  if (command->outputFile.empty())
    WriteStandardOutput(listing);
  else
    WriteListingFile(command->outputFile, listing);
  if (!anyMatched) WriteStandardOutput("File not found\r\n");
}
