// The option names of a completion table as the scripts list them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "completion/completion_table.h"

using OptionTest = bool (*)(const CompletedOption& option);

// Every name, short and long, of the options that pass, joined by
// `separator`: "--port|--baud" for a case pattern, "" when none pass.
std::string NamesOf(const CompletionTable& table, OptionTest test, std::string_view separator);
// The choices of an option joined by `separator`.
std::string ChoicesOf(const CompletedOption& option, std::string_view separator);
// `words` joined by `separator`.
std::string Joined(const std::vector<std::string_view>& words, std::string_view separator);

inline bool AnyOption(const CompletedOption& /*option*/) { return true; }
inline bool TakesValue(const CompletedOption& option) { return option.follows == Follows::Value; }
inline bool MaybeTakesValue(const CompletedOption& option) { return option.follows == Follows::MaybeValue; }
inline bool MaybeTakesAddress(const CompletedOption& option) {
  return option.follows == Follows::MaybeAddress;
}
// An option whose value names the port.
inline bool NamesPort(const CompletedOption& option) {
  return option.offers == Offers::Ports || option.offers == Offers::PortOrFile;
}

using OfferedBy = std::string (*)(const CompletedOption& option);
using ClauseOf = std::string (*)(const std::string& patterns, std::string_view action);
// One clause (`clause` of the names and the action) for each way the
// options that take a value have it offered (`offered`), so that options
// offered alike share one: "--pace|--flow" when they list alike.
std::string ValueClauses(const CompletionTable& table, OfferedBy offered, ClauseOf clause);

// A clause of a case over the words, `      patterns) action ;;` in bash's
// and zsh's one syntax, or nothing when no option has that shape.
std::string CaseClause(const std::string& patterns, std::string_view action);

// The words in which bash and zsh differ in their loop over the words
// before the cursor, the i-th word in hand.
struct LoopWords {
  std::string_view nextWord;      // the word after it
  std::string_view step;          // i moved on past that word
  std::string_view nextNoOption;  // a test: a word follows before the cursor, and it is no option
  std::string_view nextAddress;   // a test: a word follows before the cursor, and it is a hex address
};
// The clauses of that loop: each option's value stepped over, and what it
// tells (the file of kit profiles, a port named, a mode whose first
// argument is its PORT).
std::string SkipClauses(const CompletionTable& table, const LoopWords& words);

// bash's or zsh's script: its loop's clauses, the clauses of the values
// (each offered as `offered` says), the options and the --config option
// filled in.
std::string CaseScript(std::string_view script, const CompletionTable& table, const LoopWords& loop,
                       OfferedBy offered);

struct Filling {
  std::string_view mark;  // "@OPTIONS@"
  std::string text;
};
// `script` with each mark replaced by its text, wherever it stands.
std::string Filled(std::string_view script, const std::vector<Filling>& fillings);
