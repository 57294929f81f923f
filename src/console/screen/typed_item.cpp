/*
 * Cuts one item out of a typed line: once leading blanks are gone, the first character picks the
 * quoted or the plain rule.
 */
#include "console/screen/typed_item.h"

namespace {
bool OnlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool TakeQuotedItem(std::string_view text, std::string& item) {
  std::size_t close = text.find('"', 1);
  if (close == std::string_view::npos) {
    item = text.substr(1);
    return true;
  }
  // For "a,b" in quotes, close is 4, so the 3 characters from index 1 are taken, comma included.
  item = text.substr(1, close - 1);
  return OnlyBlanks(text.substr(close + 1));
}

bool TakePlainItem(std::string_view text, std::string& item) {
  std::size_t comma = text.find(',');
  std::string_view field = text.substr(0, comma);
  // npos + 1 is 0: a field of blanks alone gives the empty item.
  item = field.substr(0, field.find_last_not_of(' ') + 1);
  // The item is filled in even when a comma makes the result false.
  return comma == std::string_view::npos;
}
}  // namespace

bool TakeTypedItem(std::string_view line, std::string& item) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    item.clear();
    return true;
  }
  line.remove_prefix(start);
  return line.front() == '"' ? TakeQuotedItem(line, item) : TakePlainItem(line, item);
}
