// Everything a run of the command line is to do, typed and checked: read
// once, from the flags and then from the chosen kit's profile for every key
// no flag gave (settings_reading.h), and handed to the mode as it is. A mode
// only judges which of these go together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/kit_memory.h"
#include "driver/command_options.h"
#include "formats/send_formats.h"
#include "profile/kit_keys.h"
#include "receive/memory_image.h"
#include "send/kit_replies.h"
#include "serial/line_settings.h"
#include "talk/typed_keys.h"

struct Settings {
  CommandMode mode = CommandMode::Convert;
  std::string_view modeOption;          // the option that chose the mode, as typed
  std::vector<std::string_view> files;  // the FILEs; a PORT among the arguments is taken out into `port`
  std::string_view output;              // -o KIT
  bool strict = false;
  KitMemory memory;

  // The kit's line. `port` is the name to open: `auto` is the only USB
  // port by the time a mode runs (ResolvePortSetting).
  std::string port;
  LineSettings line;
  Pacing pacing;
  KitReplies replies;                   // replies.go is filled in at the send, with its address
  SendFormat format = SendFormat::Kit;  // what the send makes of the file (the key `format`)

  // The dump of --receive and --verify.
  std::string dumpText;  // "" when none was given
  bool hasRange = false;
  AddressRange range;
  int idleMillis = 0;
  bool idleGiven = false;  // --idle was given

  // The terminal session.
  bool terminal = false;
  EnterSends enter = EnterSends::CarriageReturn;
  bool enterGiven = false;  // --enter was given
  std::string log;
  bool raw = false;
  bool timestamps = false;  // each line of the log with its time

  bool quiet = false;     // -q, --quiet: no progress line
  bool json = false;      // --json: JSON Lines on standard output (json_lines.h)
  bool verify = false;    // --verify (after --send: of the file sent)
  bool go = false;        // --go [ADDR]
  std::string goAddress;  // "" for the file's start
  std::string goText;     // the kit's go text, {addr} still in it

  KitSettings kit;        // each key's text as given and where it came from, for --kits
  std::string kitName;    // the kit whose profile was read; "" for none
  std::string config;     // --config FILE
  bool kitNamed = false;  // --kit NAME was given

  std::string_view shell;  // --completion SHELL
};

// Where a key's value came from: "--baud", "FILE:LINE" or "default".
std::string OriginOf(const Settings& settings, KitKey key);
