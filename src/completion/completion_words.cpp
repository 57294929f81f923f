/*
 * Turns a completion table into the shell text that the scripts are filled with. CaseScript leads
 * for bash and zsh: SkipClauses and ValueClauses sort the options by what follows them and what is
 * offered, NamesOf and Joined make their patterns, CaseClause wraps these, and Filled puts the
 * results at the marks. The fish script uses the name lists and Filled with clauses of its own. No
 * state is kept between calls, but the order of clauses matters, as a shell's case runs the first
 * match.
 */
#include "completion/completion_words.h"

#include <algorithm>
#include <utility>

std::string Joined(const std::vector<std::string_view>& words, std::string_view separator) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

// The views point into the table, and Joined copies them before they go. An empty short name is
// left out, as it would add an empty alternative such as |--port.
std::string NamesOf(const CompletionTable& table, OptionTest test, std::string_view separator) {
  std::vector<std::string_view> names;
  for (const CompletedOption& option : table.options) {
    if (!test(option)) continue;
    if (!option.shortName.empty()) names.push_back(option.shortName);
    names.push_back(option.longName);
  }
  return Joined(names, separator);
}

std::string ChoicesOf(const CompletedOption& option, std::string_view separator) {
  return Joined(option.choices, separator);
}

// Options with no value or only an address get no clause. A vector searched in line, not a map,
// keeps the clauses in the order the table first needs them.
std::string ValueClauses(const CompletionTable& table, OfferedBy offered, ClauseOf clause) {
  std::vector<std::pair<std::string, std::string>> actions;  // the action, the names
  for (const CompletedOption& option : table.options) {
    if (option.follows != Follows::Value && option.follows != Follows::MaybeValue) continue;
    const std::string action = offered(option);
    auto same = std::find_if(actions.begin(), actions.end(),
                             [&](const auto& entry) { return entry.first == action; });
    // The insertion may move the entries, so the iterator is taken anew from its result.
    if (same == actions.end()) same = actions.insert(actions.end(), {action, ""});
    if (!same->second.empty()) same->second += "|";
    if (!option.shortName.empty()) same->second += std::string(option.shortName) + "|";
    same->second += option.longName;
  }
  std::string clauses;
  // Two more spaces, since this case is nested one level deeper than the loop's.
  for (const auto& [action, names] : actions) clauses += "  " + clause(names, action);
  return clauses;
}

// Without patterns the clause would begin with a bare parenthesis, a syntax error in the script.
std::string CaseClause(const std::string& patterns, std::string_view action) {
  if (patterns.empty()) return {};
  return "      " + patterns + ") " + std::string(action) + " ;;\n";
}

namespace {
bool TakesPort(const CompletedOption& option) { return TakesValue(option) && NamesPort(option); }
bool MaybeTakesPort(const CompletedOption& option) { return MaybeTakesValue(option) && NamesPort(option); }
bool MaybeTakesOther(const CompletedOption& option) { return MaybeTakesValue(option) && !NamesPort(option); }
}  // namespace

// Narrow clauses come before wide ones. An option --port whose value is a port gives --port)
// port_known=1 and the step, then stands again under TakesValue, where the case no longer gets to
// it. With those two swapped, port_known would stay unset.
std::string SkipClauses(const CompletionTable& table, const LoopWords& words) {
  const std::string step(words.step);
  const std::string noOption = std::string(words.nextNoOption) + " && " + step;
  std::string clauses;
  if (!table.configOption.empty())
    clauses +=
        CaseClause(std::string(table.configOption), "config=" + std::string(words.nextWord) + "; " + step);
  clauses += CaseClause(NamesOf(table, TakesPort, "|"), "port_known=1; " + step);
  clauses += CaseClause(NamesOf(table, TakesValue, "|"), step);
  clauses += CaseClause(NamesOf(table, MaybeTakesPort, "|"), "port_known=1; " + noOption);
  clauses += CaseClause(NamesOf(table, MaybeTakesOther, "|"), noOption);
  clauses +=
      CaseClause(NamesOf(table, MaybeTakesAddress, "|"), std::string(words.nextAddress) + " && " + step);
  clauses += CaseClause(Joined(table.portArgumentOptions, "|"), "port_argument=1");
  return clauses;
}

// The search goes on behind the inserted text, so a text holding its own mark cannot loop. Later
// fillings do search the texts put in earlier. A mark must not be empty: it would be found without
// end.
std::string Filled(std::string_view script, const std::vector<Filling>& fillings) {
  std::string text(script);
  for (const Filling& filling : fillings)
    for (std::size_t at = text.find(filling.mark); at != std::string::npos;
         at = text.find(filling.mark, at + filling.text.size()))
      text.replace(at, filling.mark.size(), filling.text);
  return text;
}

std::string CaseScript(std::string_view script, const CompletionTable& table, const LoopWords& loop,
                       OfferedBy offered) {
  return Filled(script, {{"@SKIPS@", SkipClauses(table, loop)},
                         {"@VALUES@", ValueClauses(table, offered, CaseClause)},
                         {"@OPTIONS@", NamesOf(table, AnyOption, " ")},
                         {"@CONFIG@", std::string(table.configOption)}});
}
