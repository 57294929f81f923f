// Reading the command line: one table of the options, each with the modes
// it belongs to, and the FILEs.
#include "driver/command_options.h"

#include <array>
#include <utility>

namespace {

// A set of modes, one bit each.
using ModeSet = unsigned;
constexpr ModeSet In(CommandMode mode) { return 1U << static_cast<unsigned>(mode); }
constexpr ModeSet Anywhere = ~0U;
constexpr ModeSet Converting = In(CommandMode::Convert) | In(CommandMode::Send);  // a HEX FILE to a KIT file
constexpr ModeSet Sending = In(CommandMode::Send);
constexpr ModeSet Talking =
    In(CommandMode::Terminal) | In(CommandMode::Send);  // a session, or a send before one
constexpr ModeSet OnTheLine = In(CommandMode::Send) | In(CommandMode::Terminal);
constexpr ModeSet Dumping =
    In(CommandMode::Receive) | In(CommandMode::Verify) | Sending;  // --send: with --verify

// The option that chooses each mode but the conversion, for the messages.
struct ModeName {
  CommandMode mode;
  std::string_view option;
};
constexpr std::array ModeNames{
    ModeName{CommandMode::Check, "--check"},       ModeName{CommandMode::Send, "--send"},
    ModeName{CommandMode::Terminal, "--terminal"}, ModeName{CommandMode::Ports, "--ports"},
    ModeName{CommandMode::ToHex, "--to-hex"},      ModeName{CommandMode::Receive, "--receive"},
    ModeName{CommandMode::Verify, "--verify"}};

using TakeOption = void (*)(CommandOptions& options, std::string_view name, std::string_view value);

struct OptionRule {
  std::string_view shortName;  // "" when it has none
  std::string_view longName;
  bool takesValue;
  ModeSet modes;  // where it does something; given in any other mode, it is a usage error
  TakeOption take;
};

void Complain(CommandOptions& options, std::string problem) {
  if (options.problem.empty()) options.problem = std::move(problem);
}

// --help wins over everything, --version over all else; two other modes are
// a usage error that names both.
void ChooseMode(CommandOptions& options, CommandMode mode, std::string_view name) {
  if (mode == CommandMode::Help || options.mode == CommandMode::Help) {
    options.mode = CommandMode::Help;
    return;
  }
  if (mode == CommandMode::Version || options.mode == CommandMode::Version) {
    options.mode = CommandMode::Version;
    return;
  }
  if (options.mode != CommandMode::Convert && options.mode != mode)
    Complain(options, std::string(name) + " cannot be combined with " + std::string(options.modeOption));
  options.mode = mode;
  options.modeOption = name;
}

template <CommandMode Mode>
void TakeMode(CommandOptions& options, std::string_view name, std::string_view /*value*/) {
  ChooseMode(options, Mode, name);
}

template <std::string_view CommandOptions::*Field>
void TakeValue(CommandOptions& options, std::string_view /*name*/, std::string_view value) {
  options.*Field = value;
}

template <std::string_view LineOptions::*Field>
void TakeLine(CommandOptions& options, std::string_view /*name*/, std::string_view value) {
  options.line.*Field = value;
}

template <bool CommandOptions::*Field>
void TakeFlag(CommandOptions& options, std::string_view /*name*/, std::string_view /*value*/) {
  options.*Field = true;
}

void TakePort(CommandOptions& options, std::string_view name, std::string_view value) {
  options.port = value;
  ChooseMode(options, CommandMode::Send, name);
}

void TakeMemory(CommandOptions& options, std::string_view /*name*/, std::string_view value) {
  Complain(options, ReadKitMemory(value, options.memory));
}

constexpr bool Value = true;
constexpr bool Flag = false;

constexpr std::array OptionRules{
    OptionRule{"-h", "--help", Flag, Anywhere, TakeMode<CommandMode::Help>},
    OptionRule{"", "--version", Flag, Anywhere, TakeMode<CommandMode::Version>},
    OptionRule{"-c", "--check", Flag, In(CommandMode::Check), TakeMode<CommandMode::Check>},
    OptionRule{"", "--strict", Flag, Converting, TakeFlag<&CommandOptions::strict>},
    OptionRule{"-o", "--output", Value, Converting | In(CommandMode::ToHex),
               TakeValue<&CommandOptions::output>},
    OptionRule{"", "--send", Value, Sending, TakePort},
    OptionRule{"", "--memory", Value, In(CommandMode::Check) | Converting, TakeMemory},
    OptionRule{"", "--ports", Flag, In(CommandMode::Ports), TakeMode<CommandMode::Ports>},
    OptionRule{"", "--baud", Value, OnTheLine | Dumping, TakeLine<&LineOptions::baud>},
    OptionRule{"", "--frame", Value, OnTheLine | Dumping, TakeLine<&LineOptions::frame>},
    OptionRule{"", "--flow", Value, OnTheLine | Dumping, TakeLine<&LineOptions::flow>},
    OptionRule{"", "--char-delay", Value, OnTheLine | Dumping, TakeLine<&LineOptions::charDelay>},
    OptionRule{"", "--line-delay", Value, OnTheLine, TakeLine<&LineOptions::lineDelay>},
    OptionRule{"", "--terminal", Flag, Talking, TakeFlag<&CommandOptions::terminal>},
    OptionRule{"", "--enter", Value, Talking, TakeValue<&CommandOptions::enter>},
    OptionRule{"", "--log", Value, Talking, TakeValue<&CommandOptions::log>},
    OptionRule{"", "--raw", Flag, Talking, TakeFlag<&CommandOptions::raw>},
    OptionRule{"", "--to-hex", Flag, In(CommandMode::ToHex), TakeMode<CommandMode::ToHex>},
    OptionRule{"", "--receive", Flag, In(CommandMode::Receive), TakeMode<CommandMode::Receive>},
    OptionRule{"", "--verify", Flag, In(CommandMode::Verify) | Sending, TakeFlag<&CommandOptions::verify>},
    OptionRule{"", "--dump", Value, Dumping, TakeValue<&CommandOptions::dump>},
    OptionRule{"", "--range", Value, In(CommandMode::Receive), TakeValue<&CommandOptions::range>},
    OptionRule{"", "--idle", Value, Dumping, TakeValue<&CommandOptions::idle>},
};

const OptionRule* RuleOf(std::string_view argument) {
  for (const OptionRule& rule : OptionRules)
    if (argument == rule.longName || (!rule.shortName.empty() && argument == rule.shortName)) return &rule;
  return nullptr;
}

// "--send", or "--check or --send": the options of the modes in `modes`.
std::string ModeOptionsIn(ModeSet modes) {
  std::string names;
  for (const ModeName& mode : ModeNames) {
    if ((modes & In(mode.mode)) == 0) continue;
    if (!names.empty()) names += " or ";
    names += mode.option;
  }
  return names;
}

struct GivenOption {
  const OptionRule* rule;
  std::string_view name;  // as typed
};

// An option given where it does nothing tells of a command line that does
// not do what its writer thinks.
void RefuseOptionsOutOfPlace(CommandOptions& options, const std::vector<GivenOption>& given) {
  if (options.mode == CommandMode::Help || options.mode == CommandMode::Version) return;
  for (const GivenOption& option : given) {
    if ((option.rule->modes & In(options.mode)) != 0) continue;
    const std::string name(option.name);
    if (options.mode == CommandMode::Convert)
      Complain(options, name + " does nothing without " + ModeOptionsIn(option.rule->modes));
    else
      Complain(options, name + " does nothing with " + std::string(options.modeOption));
  }
}

}  // namespace

CommandOptions ParseCommandLine(int argc, char** argv) {
  CommandOptions options;
  std::vector<GivenOption> given;
  bool optionsEnded = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      options.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionRule* rule = RuleOf(argument);
    if (rule == nullptr) {
      Complain(options, "unknown option " + std::string(argument));
      continue;
    }
    std::string_view value;
    if (rule->takesValue) {
      if (index + 1 >= argc || *argv[index + 1] == '\0') {
        Complain(options, std::string(argument) + " needs a value");
        ++index;
        continue;
      }
      value = argv[++index];
    }
    rule->take(options, argument, value);
    given.push_back({rule, argument});
  }
  // --terminal alone is a session; after --send, one that follows the send.
  if (options.terminal && options.mode == CommandMode::Convert)
    ChooseMode(options, CommandMode::Terminal, "--terminal");
  // --verify alone compares the kit's memory with FILE; after --send, with the file sent.
  if (options.verify && options.mode == CommandMode::Convert)
    ChooseMode(options, CommandMode::Verify, "--verify");
  RefuseOptionsOutOfPlace(options, given);
  return options;
}
