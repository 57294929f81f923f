// Reading the command line: flags, options with a value, and the FILEs.
#include "driver/command_options.h"

#include <utility>

namespace {

std::string_view* LineField(CommandOptions& options, std::string_view name) {
  if (name == "--baud") return &options.line.baud;
  if (name == "--frame") return &options.line.frame;
  if (name == "--flow") return &options.line.flow;
  if (name == "--char-delay") return &options.line.charDelay;
  if (name == "--line-delay") return &options.line.lineDelay;
  return nullptr;
}

std::string_view* ValueField(CommandOptions& options, std::string_view name) {
  if (name == "-o" || name == "--output") return &options.output;
  if (name == "--send") return &options.port;
  if (name == "--dump") return &options.dump;
  if (name == "--range") return &options.range;
  if (name == "--idle") return &options.idle;
  return LineField(options, name);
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
  } else if (argument == "--strict") {
    options.strict = true;
  } else if (argument == "--to-hex") {
    ChooseMode(options, CommandMode::ToHex, argument);
  } else if (argument == "--receive") {
    ChooseMode(options, CommandMode::Receive, argument);
  } else if (argument == "--verify") {
    options.verify = true;  // a mode of its own, or a step after --send
  } else {
    return false;
  }
  return true;
}

void Complain(CommandOptions& options, std::string problem) {
  if (options.problem.empty()) options.problem = std::move(problem);
}

}  // namespace

CommandOptions ParseCommandLine(int argc, char** argv) {
  CommandOptions options;
  bool optionsEnded = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      options.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (TakeFlag(options, argument)) {
    } else if (std::string_view* field = ValueField(options, argument)) {
      if (index + 1 >= argc) {
        Complain(options, std::string(argument) + " needs a value");
        break;
      }
      *field = argv[++index];
      if (field->empty()) Complain(options, std::string(argument) + " needs a value");
      if (argument == "--send") ChooseMode(options, CommandMode::Send, argument);
    } else {
      Complain(options, "unknown option " + std::string(argument));
    }
  }
  if (options.verify && options.mode == CommandMode::Convert) options.mode = CommandMode::Verify;
  if (options.verify && options.mode != CommandMode::Verify && options.mode != CommandMode::Send &&
      options.mode != CommandMode::Help && options.mode != CommandMode::Version)
    Complain(options, "--verify goes alone or after --send");
  return options;
}
