#include "completion/completion_words.h"

std::string Joined(const std::vector<std::string_view>& words, std::string_view separator) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += separator;
    joined += word;
  }
  return joined;
}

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

std::string Filled(std::string_view script, const std::vector<Filling>& fillings) {
  std::string text(script);
  for (const Filling& filling : fillings)
    for (std::size_t at = text.find(filling.mark); at != std::string::npos;
         at = text.find(filling.mark, at + filling.text.size()))
      text.replace(at, filling.mark.size(), filling.text);
  return text;
}
