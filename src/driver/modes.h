// The one table of the modes: each row a mode's option, its lines of the
// usage, what it needs and its functions. The mode names of the messages,
// the rule of which modes read a kit's profile, the dispatch and the usage
// text all come from it; a new mode is a new row (and its command_*.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class CommandMode : std::uint8_t {
  Convert,
  Check,
  Send,
  Terminal,
  Ports,
  Help,
  Manual,
  Version,
  ToHex,
  Receive,
  Verify,
  Kits,
  Completion
};

// What a mode needs before it runs.
enum ModeNeeds : unsigned {
  NeedsNothing = 0,
  NeedsTerminal = 1U << 0,  // the screen (--send without a FILE)
  NeedsProfile = 1U << 1,   // the kit's profile is read for it
  NeedsPort = 1U << 2,      // a serial port, `auto` resolved before it runs
  NeedsFiles = 1U << 3,     // FILE arguments
};

// Where the PORT of a mode stands among its arguments.
enum class PortFrom : std::uint8_t {
  Nowhere,       // the mode takes none
  SendArgument,  // what follows --send: the PORT, or with a port known, the FILE
  SoleArgument,  // --terminal [PORT]
  FirstOfTwo,    // --receive [PORT] OUT.HEX, --verify [PORT] FILE
};

struct Settings;

// Which of the settings go together: "" when they do, else the usage error.
using ModeCheck = std::string (*)(const Settings& settings);
// Runs the mode; returns the exit status.
using ModeRun = int (*)(const Settings& settings);

struct ModeRow {
  CommandMode mode;
  std::string_view option;       // "--send"; "" for the conversion, which no option chooses
  std::string_view shortOption;  // "-c"; "" when it has none
  std::string_view usage;        // its lines of the usage's first part, each ending in \n
  unsigned needs;                // ModeNeeds
  PortFrom portFrom;
  ModeCheck check;  // nullptr: nothing to judge
  ModeRun run;
};

std::span<const ModeRow> ModeTable();
const ModeRow& RowOf(CommandMode mode);
