// Reading a file of kit profiles with toml++, checking every key and value
// against the table of a kit's keys.
#include "profile/profile_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <utility>

#include "check/kit_memory.h"
#include "profile/text_escapes.h"

namespace {

// Kept with its line as a number so that the problems can be sorted before they are turned into
// text.
struct Problem {
  int line = 0;
  std::string message;
};

// What the reading functions share during one ReadProfileText call. It holds references to the
// caller's path and file and views into the caller's text, so it must not outlive that call.
struct Reading {
  const std::string& path;
  std::vector<std::string_view> lines;  // of the file's text, for how a string was written
  std::vector<Problem> problems;
  ProfileFile& file;
};

int LineOf(const toml::source_region& source) { return static_cast<int>(source.begin.line); }

void Complain(Reading& reading, int line, std::string message) {
  reading.problems.push_back({line, std::move(message)});
}

// Line N of the file is at index N - 1. A text ending in a newline gives a last empty line, and an
// empty text gives one empty line, so the result is never empty.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::string_view TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a number with a fraction";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::table:
      return "a table";
    default:
      return "a date or time";
  }
}

// The wording has to agree with what HasKindOf accepts; Word and Text both take the default.
std::string_view WantedOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Number:
      return "a whole number";
    case ValueKind::Ranges:
      return "a string of ranges or an array of them";
    default:
      return "a string";
  }
}

// A literal string ('...') is taken as written, so its backslashes are the
// kit's escapes; a basic string ("...") has had TOML's own escapes already.
bool IsLiteralString(const Reading& reading, const toml::key& key, const toml::node& value) {
  const std::size_t line = value.source().begin.line;
  if (line == 0 || line > reading.lines.size()) return false;
  const std::string_view text = reading.lines[line - 1];
  const std::size_t column = value.source().begin.column;
  // The parser's tree does not keep which quotes were used, so the source is looked at. In prompt
  // = '\r' the value starts at column 10, index 9, where the quote stands.
  if (column >= 1 && column <= text.size() && (text[column - 1] == '\'' || text[column - 1] == '"'))
    return text[column - 1] == '\'';
  const std::size_t keyColumn = key.source().begin.column;
  // Used when the column does not land on a quote: find the equals sign from the key onwards, then
  // the first character after it that is not blank. In prompt = '\r' that is index 7 for the sign
  // and 9 for the quote.
  const std::size_t equals = text.find('=', keyColumn > 0 ? keyColumn - 1 : 0);
  const std::size_t start = text.find_first_not_of(" \t", equals == std::string_view::npos ? 0 : equals + 1);
  return start != std::string_view::npos && text[start] == '\'';
}

// Needs a string node, which HasKindOf has made sure of before ReadValue calls it. Only a literal
// string goes through DecodeEscapes; decoding a basic string would treat backslashes left by
// TOML's own escapes as escapes once more.
bool ReadText(Reading& reading, const toml::key& key, const toml::node& value, std::string& text) {
  const std::string written = value.as_string()->get();
  if (!IsLiteralString(reading, key, value)) {
    text = written;
    return true;
  }
  const std::string problem = DecodeEscapes(written, text);
  if (problem.empty()) return true;
  Complain(reading, LineOf(value.source()), std::string(key.str()).append(": ").append(problem));
  return false;
}

// Takes one string or an array of strings and leaves one text for all ranges. Parts and their
// lines are collected side by side, so that a problem in a long array is reported at the line of
// its own element.
bool ReadRanges(Reading& reading, const toml::key& key, const toml::node& value, std::string& text) {
  const std::string_view name = key.str();
  std::vector<std::string_view> parts;
  std::vector<int> lines;
  if (const toml::array* array = value.as_array()) {
    for (const toml::node& element : *array) {
      if (!element.is_string()) {
        Complain(reading, LineOf(element.source()),
                 std::string(name).append(" holds ranges as strings, not ").append(TypeName(element.type())));
        return false;
      }
      parts.push_back(element.as_string()->get());
      lines.push_back(LineOf(element.source()));
    }
  } else {
    parts.push_back(value.as_string()->get());
    lines.push_back(LineOf(value.source()));
  }
  std::string joined;
  // Each part is read by itself first, to tie a problem to its line; the first bad part ends the
  // reading of this key.
  for (std::size_t index = 0; index < parts.size(); ++index) {
    KitMemory memory;
    std::string problem = ReadKitMemory(parts[index], memory);
    if (!problem.empty()) {
      // The option's words, "--memory takes ...", for the key.
      if (problem.starts_with("--")) problem.erase(0, 2);
      Complain(reading, lines[index], problem);
      return false;
    }
    // ["8000-9FFF", "A000-A7FF"] becomes "8000-9FFF,A000-A7FF".
    joined.append(joined.empty() ? "" : ",").append(parts[index]);
  }
  // Only an empty array gets here without parts. The text set below is then of no use, and the
  // false result makes ReadKit drop it.
  if (parts.empty()) Complain(reading, LineOf(value.source()), std::string(name).append(" holds no range"));
  KitMemory memory;
  ReadKitMemory(joined, memory);
  text = memory.text;
  return !parts.empty();
}

// Guards the as_string, as_integer and as_array calls that follow: in toml++ they give a null
// pointer for a node of another type, and the readers use the result of the first two unchecked.
bool HasKindOf(const toml::node& value, ValueKind kind) {
  switch (kind) {
    case ValueKind::Number:
      return value.is_integer();
    case ValueKind::Ranges:
      return value.is_string() || value.is_array();
    default:
      return value.is_string();
  }
}

// Checks the type first, then hands the value to the reader for its kind. A false result means
// that the problem has been recorded and the text must not be used.
bool ReadValue(Reading& reading, const toml::key& key, const toml::node& value, const KitKeyInfo& info,
               std::string& text) {
  const int line = LineOf(value.source());
  if (!HasKindOf(value, info.kind)) {
    Complain(reading, line,
             std::string(info.name)
                 .append(" must be ")
                 .append(WantedOf(info.kind))
                 .append(", not ")
                 .append(TypeName(value.type())));
    return false;
  }
  switch (info.kind) {
    case ValueKind::Number: {
      const std::int64_t number = value.as_integer()->get();
      if (number < 0) Complain(reading, line, std::string(info.name).append(" must be 0 or more"));
      // The text is decimal however the file wrote the number: 0x2580 is stored as "9600".
      text = std::to_string(number);
      return number >= 0;
    }
    case ValueKind::Ranges:
      return ReadRanges(reading, key, value, text);
    case ValueKind::Text:
      return ReadText(reading, key, value, text);
    case ValueKind::Word:
      text = value.as_string()->get();
      return true;
  }
  return false;
}

void ReadKit(Reading& reading, const toml::key& name, const toml::node& node) {
  const toml::table* table = node.as_table();
  if (table == nullptr) {
    Complain(reading, LineOf(node.source()),
             "kit." + std::string(name.str()) + " must be a table of settings, [kit." +
                 std::string(name.str()) + "]");
    return;
  }
  // The line is that of the table, which later serves to put the kits back into file order.
  KitProfile kit{std::string(name.str()), LineOf(table->source()), {}};
  for (const auto& [key, value] : *table) {
    const std::optional<KitKey> known = KitKeyNamed(key.str());
    if (!known) {
      Complain(reading, LineOf(key.source()),
               "unknown key " + std::string(key.str()) + " in [kit." + kit.name + "]");
      // Goes on to the next key, so one reading reports every unknown key and bad value of the
      // kit.
      continue;
    }
    std::string text;
    // A value that fails is left out but the kit is still added, so a default naming it does not
    // cause a second complaint.
    if (ReadValue(reading, key, value, InfoOf(*known), text))
      kit.values.push_back({*known, std::move(text), LineOf(value.source())});
  }
  // A toml++ table is walked in the order of its key names, so the line numbers are needed to
  // restore the order of the file.
  std::sort(kit.values.begin(), kit.values.end(),
            [](const ProfileValue& one, const ProfileValue& other) { return one.line < other.line; });
  reading.file.kits.push_back(std::move(kit));
}

void ReadKits(Reading& reading, const toml::node& node) {
  const int line = LineOf(node.source());
  // A string here most likely means that a kit was to be chosen by name, so the message points to
  // default instead of only naming the wrong type.
  if (node.is_string()) {
    Complain(reading, line,
             "kit is the table of kits, [kit.NAME]; the kit used when none is named is default = \"NAME\"");
    return;
  }
  if (!node.is_table()) {
    Complain(reading, line,
             std::string("kit must be a table of kits, [kit.NAME], not ").append(TypeName(node.type())));
    return;
  }
  for (const auto& [name, kit] : *node.as_table()) ReadKit(reading, name, kit);
}

// Accepts just two keys, kit and default, and complains of the rest while reading on. The two
// tests for default separate a usable string from a value of the wrong type.
void ReadTopLevel(Reading& reading, const toml::table& root) {
  for (const auto& [key, value] : root) {
    if (key.str() == "kit") {
      ReadKits(reading, value);
    } else if (key.str() == "default" && value.is_string()) {
      reading.file.defaultKit = value.as_string()->get();
      reading.file.defaultLine = LineOf(value.source());
    } else if (key.str() == "default") {
      Complain(
          reading, LineOf(value.source()),
          std::string("default must be the name of a kit, a string, not ").append(TypeName(value.type())));
    } else {
      Complain(reading, LineOf(key.source()),
               "unknown key " + std::string(key.str()) +
                   " (a file holds default = \"NAME\" and [kit.NAME] tables)");
    }
  }
  std::sort(reading.file.kits.begin(), reading.file.kits.end(),
            [](const KitProfile& one, const KitProfile& other) { return one.line < other.line; });
  const ProfileFile& file = reading.file;
  // Has to wait until the loop is done: "default" sorts before "kit", so no kit has been read when
  // the name is stored. An empty name counts as no default.
  if (!file.defaultKit.empty() && FindKitProfile(file, file.defaultKit) == nullptr)
    Complain(reading, file.defaultLine,
             "the default kit " + file.defaultKit + " has no [kit." + file.defaultKit + "]");
}

}  // namespace

std::vector<std::string> ReadProfileText(std::string_view text, const std::string& path, ProfileFile& file) {
  // Starts from an empty result, so nothing from an earlier reading stays in the caller's file.
  file = ProfileFile{path, {}, 0, {}};
  Reading reading{path, LinesOf(text), {}, file};
  try {
    // A syntax error makes the parser throw before a tree exists, so it is then the only problem
    // reported and the file has no kits.
    const toml::table root = toml::parse(text, path);
    ReadTopLevel(reading, root);
  } catch (const toml::parse_error& error) {
    Complain(reading, LineOf(error.source()), std::string(error.description()));
  }
  // Problems arise in the order of the walk, by key name and with the default checked last.
  // Sorting by line lets the user go down the file, and the stable sort keeps problems of one line
  // in the order they were found.
  std::stable_sort(reading.problems.begin(), reading.problems.end(),
                   [](const Problem& one, const Problem& other) { return one.line < other.line; });
  std::vector<std::string> problems;
  for (const Problem& problem : reading.problems)
    problems.push_back(path + ":" + std::to_string(problem.line) + ": " + problem.message);
  // An empty list means the text was read without a problem. Otherwise the file still holds the
  // parts that could be read, so the caller has to check this list first.
  return problems;
}

// The pointer leads into file.kits and holds only as long as that vector is not changed; it is
// null when no kit has exactly this name.
const KitProfile* FindKitProfile(const ProfileFile& file, std::string_view name) {
  for (const KitProfile& kit : file.kits)
    if (kit.name == name) return &kit;
  return nullptr;
}
