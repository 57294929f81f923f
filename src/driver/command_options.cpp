// Reading the command line: flags, options with a value, and the FILEs.
// Each key of a kit is a flag of its own name (--baud N, --pace echo, ...).
#include "driver/command_options.h"

#include <utility>

#include "profile/address_ranges.h"
#include "profile/text_escapes.h"

namespace {

std::string_view* ValueField(CommandOptions& options, std::string_view name) {
  if (name == "-o" || name == "--output") return &options.output;
  if (name == "--config") return &options.config;
  if (name == "--kit") return &options.kitName;
  return nullptr;
}

// The key of a flag --KEY; --go is not its key's flag but asks for it.
const KitKeyInfo* KeyOfFlag(std::string_view name) {
  if (!name.starts_with("--") || name == "--go") return nullptr;
  const std::optional<KitKey> key = KitKeyNamed(name.substr(2));
  return key ? &InfoOf(*key) : nullptr;
}

// A mode chosen twice, or two modes, is a usage error.
void ChooseMode(CommandOptions& options, CommandMode mode, std::string_view name) {
  const bool helpOrVersion = mode == CommandMode::Help || mode == CommandMode::Version;
  if (helpOrVersion) {
    if (options.mode != CommandMode::Help) options.mode = mode;  // --help wins over everything
    return;
  }
  if (options.mode == CommandMode::Help || options.mode == CommandMode::Version) return;
  if (options.mode != CommandMode::Convert && options.problem.empty())
    options.problem = std::string(name) + " cannot be combined with the option before it";
  options.mode = mode;
}

// Returns false for an argument that is not a flag.
bool TakeFlag(CommandOptions& options, std::string_view argument) {
  if (argument == "-h" || argument == "--help") {
    ChooseMode(options, CommandMode::Help, argument);
  } else if (argument == "--version") {
    ChooseMode(options, CommandMode::Version, argument);
  } else if (argument == "-c" || argument == "--check") {
    ChooseMode(options, CommandMode::Check, argument);
  } else if (argument == "--kits") {
    ChooseMode(options, CommandMode::Kits, argument);
  } else if (argument == "--strict") {
    options.strict = true;
  } else {
    return false;
  }
  return true;
}

void Complain(CommandOptions& options, std::string problem) {
  if (options.problem.empty()) options.problem = std::move(problem);
}

// A key's value as a profile would hold it: a text decoded, ranges checked.
void TakeKitValue(CommandOptions& options, const KitKeyInfo& info, std::string_view value) {
  KitSetting& setting = SettingOf(options.kit, info.key);
  setting = {true, std::string(value), {}};
  std::string problem;
  if (info.kind == ValueKind::Text) {
    problem = DecodeEscapes(value, setting.text);
  } else if (info.kind == ValueKind::Ranges) {
    std::vector<AddressRange> ranges;
    problem = ReadAddressRanges(value, ranges);
    setting.text = AddressRangesText(ranges);
  }
  if (!problem.empty()) Complain(options, "--" + std::string(info.name) + ": " + problem);
}

bool IsHexAddress(std::string_view text) {
  if (text.empty() || text.size() > 8) return false;
  return text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// The next argument, when it is no flag: the value of a flag that may go without.
std::string_view OptionalValue(int argc, char** argv, int& index) {
  if (index + 1 >= argc) return {};
  const std::string_view next = argv[index + 1];
  if (next.empty() || next.starts_with('-')) return {};
  ++index;
  return next;
}

// --send [PORT] and --go [ADDR]; false for any other argument.
bool TakeOptionalValue(CommandOptions& options, std::string_view argument, int argc, char** argv,
                       int& index) {
  if (argument == "--send") {
    ChooseMode(options, CommandMode::Send, argument);
    options.sendArgument = OptionalValue(argc, argv, index);
    return true;
  }
  if (argument == "--go") {
    options.go = true;
    if (index + 1 < argc && IsHexAddress(argv[index + 1])) options.goAddress = argv[++index];
    return true;
  }
  if (argument.starts_with("--go=")) {
    options.go = true;
    options.goAddress = argument.substr(5);
    if (!IsHexAddress(options.goAddress))
      Complain(options, "--go needs a hex address, not " + std::string(options.goAddress));
    return true;
  }
  return false;
}

}  // namespace

CommandOptions ParseCommandLine(int argc, char** argv) {
  CommandOptions options;
  bool optionsEnded = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    const KitKeyInfo* key = KeyOfFlag(argument);
    std::string_view* field = key == nullptr ? ValueField(options, argument) : nullptr;
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      options.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (TakeFlag(options, argument) || TakeOptionalValue(options, argument, argc, argv, index)) {
    } else if (key != nullptr || field != nullptr) {
      if (index + 1 >= argc || std::string_view(argv[index + 1]).empty()) {
        Complain(options, std::string(argument) + " needs a value");
        break;
      }
      const std::string_view value = argv[++index];
      if (key != nullptr) TakeKitValue(options, *key, value);
      if (field != nullptr) *field = value;
    } else {
      Complain(options, "unknown option " + std::string(argument));
    }
  }
  return options;
}

std::string_view PortOf(const CommandOptions& options) { return ValueOf(options.kit, KitKey::Port); }
