/*
 * Builds the table a shell's completion script is made from, and prints the script. Each row of
 * the option table becomes one entry: what may follow the option, and what the shell offers for
 * its value, chosen by the word or list in the row. CompletionUsageProblem has to accept the shell
 * first, since PrintCompletion dereferences the script unchecked.
 */
#include "driver/command_completion.h"

#include <utility>

#include "completion/completion_scripts.h"
#include "driver/command_options.h"
#include "driver/helpers/output.h"

namespace {

Follows FollowsOf(Takes takes) {
  switch (takes) {
    case Takes::Nothing:
      return Follows::Nothing;
    case Takes::Value:
      return Follows::Value;
    case Takes::MaybeValue:
      return Follows::MaybeValue;
    case Takes::MaybeAddress:
      return Follows::MaybeAddress;
  }
  return Follows::Nothing;
}

// Cuts at each bar and adds the rest as the last choice: "a|b|c" gives a, b and c, and text
// without a bar gives itself. The choices are views into `values`, whose characters must outlive
// them.
std::vector<std::string_view> ChoicesIn(std::string_view values) {
  std::vector<std::string_view> choices;
  for (std::size_t bar = values.find('|'); bar != std::string_view::npos; bar = values.find('|')) {
    choices.push_back(values.substr(0, bar));
    values.remove_prefix(bar + 1);
  }
  choices.push_back(values);
  return choices;
}

// What the option's value stands for, by the word the usage names it with.
CompletedOption CompletedOf(const OptionRule& rule) {
  CompletedOption option{rule.shortName, rule.longName, FollowsOf(rule.takes), Offers::Nothing, {}};
  const std::string_view values = rule.values;
  if (values.find('|') != std::string_view::npos) {
    option.offers = Offers::Choices;
    option.choices = ChoicesIn(values);
  } else if (values == "PORT") {
    // --send PORT [FILE]: with a port known otherwise, what follows is the FILE.
    option.offers = rule.takes == Takes::MaybeValue ? Offers::PortOrFile : Offers::Ports;
  } else if (values == "NAME") {
    option.offers = Offers::Kits;
  } else if (values == "FILE" || values == "KIT") {
    option.offers = Offers::AnyFile;
  }
  // A word matched by no branch keeps Offers::Nothing and an empty list of choices.
  return option;
}

}  // namespace

CompletionTable CompletionTableOfProgram(std::vector<std::string_view> portArgumentOptions) {
  CompletionTable table;
  for (const OptionRule& rule : OptionTable()) table.options.push_back(CompletedOf(rule));
  table.portArgumentOptions = std::move(portArgumentOptions);
  table.configOption = "--config";
  return table;
}

std::string CompletionUsageProblem(const Settings& settings) {
  if (!settings.files.empty()) return "--completion takes no FILE";
  if (!IsCompletionShell(settings.shell))
    return "--completion takes bash, zsh or fish, not " + std::string(settings.shell);
  return {};
}

int PrintCompletion(const Settings& settings, std::vector<std::string_view> portArgumentOptions) {
  const CompletionTable table = CompletionTableOfProgram(std::move(portArgumentOptions));
  // A failed write makes the exit status 1, whatever the host's error number.
  return PrintOut(*CompletionScript(settings.shell, table)) == 0 ? 0 : 1;
}
