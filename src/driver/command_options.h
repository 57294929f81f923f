// The command line read as it is typed: the mode, each option given and
// the FILEs, values as texts. settings_reading.h makes them Settings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/kit_memory.h"
#include "driver/modes.h"
#include "profile/kit_keys.h"

// A set of modes, one bit each.
using ModeSet = unsigned;
constexpr ModeSet In(CommandMode mode) { return 1U << static_cast<unsigned>(mode); }

// What follows an option: nothing, its value, or a value it may go without
// (the next argument when it is no option; for an address, when it is one).
enum class Takes : std::uint8_t { Nothing, Value, MaybeValue, MaybeAddress };

struct CommandOptions;
using TakeOption = void (*)(CommandOptions& options, std::string_view name, std::string_view value);

// One option of the command line, as data: its names, what it takes (and
// the values it allows, for the usage and the shells' completions), the
// modes it does something in (given in any other, it is a usage error),
// its value when it is not given, and how it is taken.
struct OptionRule {
  std::string_view shortName;  // "" when it has none
  std::string_view longName;
  Takes takes;
  std::string_view values;  // "N", "MS", "TEXT", or the choices: "echo|prompt|none"; "" for a flag
  ModeSet modes;
  std::string_view fallback;  // the value of an option that is not a kit's key when not given
  TakeOption take;
};

// Every option, in the order of the usage.
std::span<const OptionRule> OptionTable();
// The option of that long name; nullptr when there is none.
const OptionRule* OptionNamed(std::string_view longName);

struct CommandOptions {
  CommandMode mode = CommandMode::Convert;
  std::string_view modeOption;  // the option that chose the mode, as typed; "" for Convert
  std::vector<std::string_view> files;
  std::string_view output;        // -o KIT: the KIT file of a single FILE; "-" is standard output
  bool strict = false;            // --strict: a defect found by the checks fails the file
  std::string_view sendArgument;  // what followed --send: its PORT, or with a port known, its FILE
  std::string_view config;        // --config FILE: the file of kit profiles
  std::string_view kitName;       // --kit NAME
  bool quiet = false;             // -q, --quiet: no progress line
  bool json = false;              // --json: JSON Lines on standard output in place of the words
  bool go = false;                // --go [ADDR]: the kit's go text after a good send
  std::string_view goAddress;
  KitSettings kit;          // every key of a kit: from its flag, else from the kit's profile
  bool terminal = false;    // --terminal: a session on the kit's line (after the send, with --send)
  std::string_view enter;   // --enter: what Enter sends in the session
  std::string_view log;     // --log FILE: what the kit sends, appended
  bool timestamps = false;  // --timestamps: each line of the log with its time
  bool raw = false;         // --raw: the kit's bytes shown as they are
  bool verify = false;      // --verify: the kit's memory against FILE (after --send: the file sent)
  std::string_view range;   // --range START-END: the addresses to dump
  std::string_view idle;    // --idle MS: silence after data that ends a dump
  std::string_view shell;   // --completion SHELL
  KitMemory memory;         // --memory RANGES: the kit's memory, for the checks and the send
  std::string problem;      // a usage error; empty when the command line is sound
};

// argv as main gets it. An option given where it does nothing (--baud
// without --send, -o with --check) is a usage error.
CommandOptions ParseCommandLine(int argc, char** argv);
