// What the shells' completion scripts are made from: each option of the
// command line with what follows it and what to offer for it, and which
// options make the first argument a PORT. Plain data; the driver fills it
// in from its tables of options and modes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What follows an option on the command line.
enum class Follows : std::uint8_t {
  Nothing,
  Value,         // always the next word
  MaybeValue,    // the next word when it is no option
  MaybeAddress,  // the next word when it is a hex address
};

// What a shell offers where a value stands.
enum class Offers : std::uint8_t {
  Nothing,       // a number or a text of the user's own
  Choices,       // the words of `choices`
  Ports,         // the serial ports the program lists, and `auto`
  Kits,          // the kits of the file of kit profiles
  AnyFile,       // any file or directory
  ProgramFiles,  // HEX and KIT files, and directories
  PortOrFile,    // a PORT, or with a port known, a HEX or KIT file
};

struct CompletedOption {
  std::string_view shortName;  // "" when it has none
  std::string_view longName;
  Follows follows;
  Offers offers;
  std::vector<std::string_view> choices;  // for Offers::Choices
};

struct CompletionTable {
  std::vector<CompletedOption> options;
  // Options after which the first argument may be the PORT, unless an
  // option has named a port already (--terminal PORT, --receive PORT OUT).
  std::vector<std::string_view> portArgumentOptions;
  // The option naming the file of kit profiles, handed on to --kits.
  std::string_view configOption;
};
