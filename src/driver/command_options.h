// The command line read into what the program is to do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/kit_memory.h"
#include "profile/kit_keys.h"
#include "serial/line_settings.h"

enum class CommandMode : std::uint8_t {
  Convert,
  Check,
  Send,
  Terminal,
  Ports,
  Help,
  Version,
  ToHex,
  Receive,
  Verify,
  Kits
};

struct CommandOptions {
  CommandMode mode = CommandMode::Convert;
  std::string_view modeOption;  // the option that chose the mode, as typed; "" for Convert
  std::vector<std::string_view> files;
  std::string_view output;        // -o KIT: the KIT file of a single FILE; "-" is standard output
  bool strict = false;            // --strict: a defect found by the checks fails the file
  std::string_view sendArgument;  // what followed --send: its PORT, or with a port known, its FILE
  std::string_view config;        // --config FILE: the file of kit profiles
  std::string_view kitName;       // --kit NAME
  bool go = false;                // --go [ADDR]: the kit's go text after a good send
  std::string_view goAddress;
  KitSettings kit;                 // every key of a kit: from its flag, else from the kit's profile
  bool terminal = false;           // --terminal: a session on the kit's line (after the send, with --send)
  std::string_view enter = "cr";   // --enter: what Enter sends in the session
  std::string_view log;            // --log FILE: what the kit sends, appended
  bool raw = false;                // --raw: the kit's bytes shown as they are
  bool timestamps = false;         // --timestamps: each line of the log with its time
  bool verify = false;             // --verify: the kit's memory against FILE (after --send: the file sent)
  std::string_view range;          // --range START-END: the addresses to dump
  std::string_view idle = "2000";  // --idle MS: silence after data that ends a dump
  KitMemory memory;                // --memory RANGES: the kit's memory, for the checks and the send
  std::string problem;             // a usage error; empty when the command line is sound
};

// argv as main gets it. An option given where it does nothing (--baud
// without --send, -o with --check) is a usage error.
CommandOptions ParseCommandLine(int argc, char** argv);
// The port the kit is on; empty when none is known.
std::string_view PortOf(const CommandOptions& options);
// The line's five options, from their flags or the kit's profile.
LineOptions LineOptionsOf(const CommandOptions& options);
