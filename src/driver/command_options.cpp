// Reading the command line: one table of the options, each with the modes
// it belongs to, and the FILEs. Each key of a kit is an option of its name
// (--baud N, --pace echo, ...), read as its profile would give it.
#include "driver/command_options.h"

#include <array>
#include <utility>

#include "completion/completion_scripts.h"
#include "profile/text_escapes.h"

namespace {

constexpr ModeSet Anywhere = ~0U;
constexpr ModeSet Listing =
    In(CommandMode::Kits);  // --kits shows where each of the kit's settings comes from
constexpr ModeSet Converting = In(CommandMode::Convert) | In(CommandMode::Send);  // a HEX FILE to a KIT file
constexpr ModeSet Sending = In(CommandMode::Send);
constexpr ModeSet Talking =
    In(CommandMode::Terminal) | In(CommandMode::Send);  // a session, or a send before one
constexpr ModeSet OnTheLine = In(CommandMode::Send) | In(CommandMode::Terminal) | Listing;
constexpr ModeSet Dumping =
    In(CommandMode::Receive) | In(CommandMode::Verify) | Sending;  // --send: with --verify
// What says its results in JSON Lines with --json: every mode with results
// for a script; not the session of --terminal, which is a person's.
constexpr ModeSet Reporting = In(CommandMode::Convert) | In(CommandMode::Check) | In(CommandMode::Send) |
                              In(CommandMode::Ports) | In(CommandMode::ToHex) | In(CommandMode::Receive) |
                              In(CommandMode::Verify) | In(CommandMode::Kits) | In(CommandMode::Version);
constexpr ModeSet Profiled = In(CommandMode::Convert) | In(CommandMode::Send) | In(CommandMode::Check) |
                             In(CommandMode::Terminal) | In(CommandMode::Receive) | In(CommandMode::Verify) |
                             In(CommandMode::Kits);

void Complain(CommandOptions& options, std::string problem) {
  if (options.problem.empty()) options.problem = std::move(problem);
}

// --help wins over everything, --manual over all else, then --version; two
// other modes are a usage error that names both.
void ChooseMode(CommandOptions& options, CommandMode mode, std::string_view name) {
  for (const CommandMode first : {CommandMode::Help, CommandMode::Manual})
    if (mode == first || options.mode == first) {
      options.mode = first;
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

void TakeCompletion(CommandOptions& options, std::string_view name, std::string_view value) {
  options.shell = value;
  ChooseMode(options, CommandMode::Completion, name);
}

constexpr Takes Value = Takes::Value;
constexpr Takes Flag = Takes::Nothing;

constexpr std::array OptionRules{
    OptionRule{"-h", "--help", Flag, "", Anywhere, "", TakeMode<CommandMode::Help>},
    OptionRule{"", "--manual", Flag, "", Anywhere, "", TakeMode<CommandMode::Manual>},
    OptionRule{"", "--version", Flag, "", Anywhere, "", TakeMode<CommandMode::Version>},
    OptionRule{"-c", "--check", Flag, "", In(CommandMode::Check), "", TakeMode<CommandMode::Check>},
    OptionRule{"", "--strict", Flag, "", Converting, "", TakeFlag<&CommandOptions::strict>},
    OptionRule{"-o", "--output", Value, "KIT", Converting | In(CommandMode::ToHex), "",
               TakeValue<&CommandOptions::output>},
    OptionRule{"", "--send", Takes::MaybeValue, "PORT", Sending, "", TakeSend},
    OptionRule{"", "--ports", Flag, "", In(CommandMode::Ports), "", TakeMode<CommandMode::Ports>},
    OptionRule{"", "--kits", Flag, "", In(CommandMode::Kits), "", TakeMode<CommandMode::Kits>},
    OptionRule{"", "--kit", Value, "NAME", Profiled, "", TakeValue<&CommandOptions::kitName>},
    OptionRule{"", "--config", Value, "FILE", Profiled, "", TakeValue<&CommandOptions::config>},
    // No progress line, even on a terminal.
    OptionRule{"-q", "--quiet", Flag, "", Sending, "", TakeFlag<&CommandOptions::quiet>},
    // JSON Lines on standard output in place of the words.
    OptionRule{"", "--json", Flag, "", Reporting, "", TakeFlag<&CommandOptions::json>},
    // The one option of a kit's key that is an action: --go types the key
    // `go`, the go text, after a good send.
    OptionRule{"", "--go", Takes::MaybeAddress, "ADDR", Sending, "", TakeGo},
    // The keys of a kit's profile, each under its own name; their values
    // when not given are the key table's (profile/kit_keys.cpp).
    OptionRule{"", "--port", Value, "PORT", OnTheLine | Dumping, "", TakeKit<KitKey::Port>},
    OptionRule{"", "--baud", Value, "N", OnTheLine | Dumping, "", TakeKit<KitKey::Baud>},
    OptionRule{"", "--frame", Value, "8N1", OnTheLine | Dumping, "", TakeKit<KitKey::Frame>},
    OptionRule{"", "--flow", Value, "none|xon|rts", OnTheLine | Dumping, "", TakeKit<KitKey::Flow>},
    OptionRule{"", "--char-delay", Value, "MS", OnTheLine | Dumping, "", TakeKit<KitKey::CharDelay>},
    OptionRule{"", "--line-delay", Value, "MS", OnTheLine, "", TakeKit<KitKey::LineDelay>},
    OptionRule{"", "--pace", Value, "none|echo|prompt", Sending | Listing, "", TakeKit<KitKey::Pace>},
    OptionRule{"", "--prompt", Value, "TEXT", Sending | Listing, "", TakeKit<KitKey::Prompt>},
    OptionRule{"", "--before", Value, "TEXT", Sending | Listing, "", TakeKit<KitKey::Before>},
    OptionRule{"", "--ready", Value, "TEXT", Sending | Listing, "", TakeKit<KitKey::Ready>},
    OptionRule{"", "--success", Value, "TEXT", Sending | Listing, "", TakeKit<KitKey::Success>},
    OptionRule{"", "--failure", Value, "TEXT", Sending | Listing, "", TakeKit<KitKey::Failure>},
    OptionRule{"", "--reply-timeout", Value, "MS", Sending | Listing, "", TakeKit<KitKey::ReplyTimeout>},
    OptionRule{"", "--format", Value, "kit|hex|srec", Sending | In(CommandMode::Verify) | Listing, "",
               TakeKit<KitKey::Format>},
    OptionRule{"", "--echo-window", Value, "N", Sending | In(CommandMode::Verify) | Listing, "",
               TakeKit<KitKey::EchoWindow>},
    OptionRule{"", "--memory", Value, "RANGES", In(CommandMode::Check) | Converting | Listing, "",
               TakeKit<KitKey::Memory>},
    OptionRule{"", "--dump", Value, "TEXT", Dumping | Listing, "", TakeKit<KitKey::Dump>},
    OptionRule{"", "--terminal", Flag, "", Talking, "", TakeFlag<&CommandOptions::terminal>},
    OptionRule{"", "--enter", Value, "cr|lf|crlf", Talking, "cr", TakeValue<&CommandOptions::enter>},
    OptionRule{"", "--log", Value, "FILE", Talking, "", TakeValue<&CommandOptions::log>},
    OptionRule{"", "--raw", Flag, "", Talking, "", TakeFlag<&CommandOptions::raw>},
    OptionRule{"", "--timestamps", Flag, "", Talking, "", TakeFlag<&CommandOptions::timestamps>},
    OptionRule{"", "--to-hex", Flag, "", In(CommandMode::ToHex), "", TakeMode<CommandMode::ToHex>},
    OptionRule{"", "--receive", Flag, "", In(CommandMode::Receive), "", TakeMode<CommandMode::Receive>},
    OptionRule{"", "--verify", Flag, "", In(CommandMode::Verify) | Sending, "",
               TakeFlag<&CommandOptions::verify>},
    OptionRule{"", "--range", Value, "START-END", In(CommandMode::Receive), "",
               TakeValue<&CommandOptions::range>},
    OptionRule{"", "--idle", Value, "MS", Dumping, "2000", TakeValue<&CommandOptions::idle>},
    OptionRule{"", "--completion", Value, CompletionShells, In(CommandMode::Completion), "", TakeCompletion},
};

const OptionRule* RuleOf(std::string_view argument) {
  for (const OptionRule& rule : OptionRules)
    if (argument == rule.longName || (!rule.shortName.empty() && argument == rule.shortName)) return &rule;
  return nullptr;
}

// "--send", or "--check or --send": the options of the modes in `modes`.
// --kits is left out: it only shows what a flag would set.
std::string ModeOptionsIn(ModeSet modes) {
  std::string names;
  for (const ModeRow& mode : ModeTable()) {
    if ((modes & In(mode.mode)) == 0 || mode.option.empty() || mode.mode == CommandMode::Kits) continue;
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
  if (options.mode == CommandMode::Help || options.mode == CommandMode::Manual ||
      options.mode == CommandMode::Version)
    return;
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

std::span<const OptionRule> OptionTable() { return OptionRules; }

const OptionRule* OptionNamed(std::string_view longName) {
  for (const OptionRule& rule : OptionRules)
    if (rule.longName == longName) return &rule;
  return nullptr;
}
