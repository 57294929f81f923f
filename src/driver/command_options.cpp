// Reading the command line: one table of the options, each with the modes
// it belongs to, and the FILEs. Each key of a kit is an option of its name
// (--baud N, --pace echo, ...), read as its profile would give it.
#include "driver/command_options.h"

#include <array>
#include <utility>

#include "profile/text_escapes.h"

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
constexpr ModeSet Profiled = In(CommandMode::Convert) | In(CommandMode::Send) | In(CommandMode::Check) |
                             In(CommandMode::Terminal) | In(CommandMode::Receive) | In(CommandMode::Verify) |
                             In(CommandMode::Kits);

// The option that chooses each mode but the conversion, for the messages.
struct ModeName {
  CommandMode mode;
  std::string_view option;
};
constexpr std::array ModeNames{
    ModeName{CommandMode::Check, "--check"},       ModeName{CommandMode::Send, "--send"},
    ModeName{CommandMode::Terminal, "--terminal"}, ModeName{CommandMode::Ports, "--ports"},
    ModeName{CommandMode::ToHex, "--to-hex"},      ModeName{CommandMode::Receive, "--receive"},
    ModeName{CommandMode::Verify, "--verify"},     ModeName{CommandMode::Kits, "--kits"}};

using TakeOption = void (*)(CommandOptions& options, std::string_view name, std::string_view value);

// What follows an option: nothing, its value, or a value it may go without
// (the next argument when it is no option; for an address, when it is one).
enum class Takes : std::uint8_t { Nothing, Value, MaybeValue, MaybeAddress };

struct OptionRule {
  std::string_view shortName;  // "" when it has none
  std::string_view longName;
  Takes takes;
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

// A key's value as a profile would hold it: a text decoded, ranges checked.
template <KitKey Key>
void TakeKit(CommandOptions& options, std::string_view name, std::string_view value) {
  const KitKeyInfo& info = InfoOf(Key);
  KitSetting& setting = SettingOf(options.kit, Key);
  setting = {true, std::string(value), {}};
  std::string problem;
  if (info.kind == ValueKind::Text) {
    problem = DecodeEscapes(value, setting.text);
  } else if (info.kind == ValueKind::Ranges) {
    Complain(options, ReadKitMemory(value, options.memory));  // its problem names the option
    setting.text = options.memory.text;
  }
  if (!problem.empty()) Complain(options, std::string(name) + ": " + problem);
}

void TakeGo(CommandOptions& options, std::string_view /*name*/, std::string_view value) {
  options.go = true;
  options.goAddress = value;
}

template <bool CommandOptions::*Field>
void TakeFlag(CommandOptions& options, std::string_view /*name*/, std::string_view /*value*/) {
  options.*Field = true;
}

// --send [PORT]: what follows is its PORT, or its FILE when a port is
// known otherwise (TakeSendArgument, once the profile is read).
void TakeSend(CommandOptions& options, std::string_view name, std::string_view value) {
  options.sendArgument = value;
  ChooseMode(options, CommandMode::Send, name);
}

constexpr Takes Value = Takes::Value;
constexpr Takes Flag = Takes::Nothing;

constexpr std::array OptionRules{
    OptionRule{"-h", "--help", Flag, Anywhere, TakeMode<CommandMode::Help>},
    OptionRule{"", "--version", Flag, Anywhere, TakeMode<CommandMode::Version>},
    OptionRule{"-c", "--check", Flag, In(CommandMode::Check), TakeMode<CommandMode::Check>},
    OptionRule{"", "--strict", Flag, Converting, TakeFlag<&CommandOptions::strict>},
    OptionRule{"-o", "--output", Value, Converting | In(CommandMode::ToHex),
               TakeValue<&CommandOptions::output>},
    OptionRule{"", "--send", Takes::MaybeValue, Sending, TakeSend},
    OptionRule{"", "--ports", Flag, In(CommandMode::Ports), TakeMode<CommandMode::Ports>},
    OptionRule{"", "--kits", Flag, In(CommandMode::Kits), TakeMode<CommandMode::Kits>},
    OptionRule{"", "--kit", Value, Profiled, TakeValue<&CommandOptions::kitName>},
    OptionRule{"", "--config", Value, Profiled, TakeValue<&CommandOptions::config>},
    OptionRule{"", "--go", Takes::MaybeAddress, Sending, TakeGo},
    // The keys of a kit's profile, each under its own name. The key `go` is
    // the go text, which --go asks for.
    OptionRule{"", "--port", Value, OnTheLine | Dumping, TakeKit<KitKey::Port>},
    OptionRule{"", "--baud", Value, OnTheLine | Dumping, TakeKit<KitKey::Baud>},
    OptionRule{"", "--frame", Value, OnTheLine | Dumping, TakeKit<KitKey::Frame>},
    OptionRule{"", "--flow", Value, OnTheLine | Dumping, TakeKit<KitKey::Flow>},
    OptionRule{"", "--char-delay", Value, OnTheLine | Dumping, TakeKit<KitKey::CharDelay>},
    OptionRule{"", "--line-delay", Value, OnTheLine, TakeKit<KitKey::LineDelay>},
    OptionRule{"", "--pace", Value, Sending, TakeKit<KitKey::Pace>},
    OptionRule{"", "--prompt", Value, Sending, TakeKit<KitKey::Prompt>},
    OptionRule{"", "--before", Value, Sending, TakeKit<KitKey::Before>},
    OptionRule{"", "--ready", Value, Sending, TakeKit<KitKey::Ready>},
    OptionRule{"", "--success", Value, Sending, TakeKit<KitKey::Success>},
    OptionRule{"", "--failure", Value, Sending, TakeKit<KitKey::Failure>},
    OptionRule{"", "--reply-timeout", Value, Sending, TakeKit<KitKey::ReplyTimeout>},
    OptionRule{"", "--memory", Value, In(CommandMode::Check) | Converting, TakeKit<KitKey::Memory>},
    OptionRule{"", "--dump", Value, Dumping, TakeKit<KitKey::Dump>},
    OptionRule{"", "--terminal", Flag, Talking, TakeFlag<&CommandOptions::terminal>},
    OptionRule{"", "--enter", Value, Talking, TakeValue<&CommandOptions::enter>},
    OptionRule{"", "--log", Value, Talking, TakeValue<&CommandOptions::log>},
    OptionRule{"", "--raw", Flag, Talking, TakeFlag<&CommandOptions::raw>},
    OptionRule{"", "--timestamps", Flag, Talking, TakeFlag<&CommandOptions::timestamps>},
    OptionRule{"", "--to-hex", Flag, In(CommandMode::ToHex), TakeMode<CommandMode::ToHex>},
    OptionRule{"", "--receive", Flag, In(CommandMode::Receive), TakeMode<CommandMode::Receive>},
    OptionRule{"", "--verify", Flag, In(CommandMode::Verify) | Sending, TakeFlag<&CommandOptions::verify>},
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

bool IsHexAddress(std::string_view text) {
  return !text.empty() && text.size() <= 8 &&
         text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

bool MayBeValueOf(const OptionRule& rule, std::string_view next) {
  if (rule.takes == Takes::MaybeAddress) return IsHexAddress(next);
  return !next.empty() && !next.starts_with('-');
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
    if (rule->takes == Takes::Value) {
      if (index + 1 >= argc || *argv[index + 1] == '\0') {
        Complain(options, std::string(argument) + " needs a value");
        ++index;
        continue;
      }
      value = argv[++index];
    } else if (rule->takes != Takes::Nothing && index + 1 < argc && MayBeValueOf(*rule, argv[index + 1])) {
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

std::string_view PortOf(const CommandOptions& options) { return ValueOf(options.kit, KitKey::Port); }

LineOptions LineOptionsOf(const CommandOptions& options) {
  const KitSettings& kit = options.kit;
  return {ValueOf(kit, KitKey::Baud), ValueOf(kit, KitKey::Frame), ValueOf(kit, KitKey::Flow),
          ValueOf(kit, KitKey::CharDelay), ValueOf(kit, KitKey::LineDelay)};
}
