// Each key of a kit read from its text. The line's and the replies' own
// readers judge their texts; a problem they word as the flag's ("--flow
// needs ...") is cut to what follows the key's name.
#include "driver/setting_values.h"

#include <charconv>
#include <initializer_list>

#include "serial/line_settings.h"

namespace {

// " needs ...": `problem` without its leading "--KEY".
std::string AfterKeyName(std::string_view problem, KitKey key) {
  // The blank after the flag stays, as the caller puts the bare name directly before the result:
  // "--flow needs x" becomes " needs x". A problem that does not start with the flag comes back
  // whole.
  const std::string flag = "--" + std::string(InfoOf(key).name);
  if (problem.starts_with(flag)) problem.remove_prefix(flag.size());
  return std::string(problem);
}

// Fills in the one text that belongs to `key`, lets ReadLineChoice judge it, and copies back that
// key's fields alone. The rest of `choice` does not come from this key, so copying it whole would
// overwrite line settings that other keys have already set.
std::string ReadLineValue(KitKey key, std::string_view text, Settings& settings) {
  LineOptions texts;
  if (key == KitKey::Baud) texts.baud = text;
  if (key == KitKey::Frame) texts.frame = text;
  if (key == KitKey::Flow) texts.flow = text;
  if (key == KitKey::CharDelay) texts.charDelay = text;
  if (key == KitKey::LineDelay) texts.lineDelay = text;
  const LineChoice choice = ReadLineChoice(texts);
  if (!choice.problem.empty()) return AfterKeyName(choice.problem, key);
  // A bad rate is told in a field of its own, and its wording is replaced here by one that lists
  // the standard rates.
  if (!choice.rateProblem.empty())
    return " needs one of the rates " + std::string(StandardRatesText()) + ", not " + std::string(text);
  if (key == KitKey::Baud) settings.line.baud = choice.line.baud;
  // One frame text carries three settings, so they are copied together.
  if (key == KitKey::Frame) {
    settings.line.dataBits = choice.line.dataBits;
    settings.line.parity = choice.line.parity;
    settings.line.stopBits = choice.line.stopBits;
  }
  if (key == KitKey::Flow) settings.line.flow = choice.line.flow;
  if (key == KitKey::CharDelay) settings.pacing.charDelay = choice.pacing.charDelay;
  if (key == KitKey::LineDelay) settings.pacing.lineDelay = choice.pacing.lineDelay;
  return {};
}

// Works as ReadLineValue does: one text in, one field copied back, and nothing changed in
// `settings` when there is a problem.
std::string ReadReplyValue(KitKey key, std::string_view text, Settings& settings) {
  ReplyTexts texts;
  texts.prompt = "-";  // the prompt that --pace prompt needs is judged with the other keys
  if (key == KitKey::Pace) texts.pace = text;
  if (key == KitKey::ReplyTimeout) texts.replyTimeout = text;
  std::string problem;
  const KitReplies replies = ReadKitReplies(texts, problem);
  if (!problem.empty()) return AfterKeyName(problem, key);
  if (key == KitKey::Pace) settings.replies.pace = replies.pace;
  if (key == KitKey::ReplyTimeout) settings.replies.replyTimeout = replies.replyTimeout;
  return {};
}

// A text's {placeholders}: each must be one the key fills in.
std::string PlaceholderProblem(std::string_view text, std::initializer_list<std::string_view> known) {
  // Joined for the message, as "{start} and {end}".
  std::string names;
  for (std::string_view name : known) names.append(names.empty() ? "" : " and ").append(name);
  // The search goes on one past the opening brace, not past the closing one, so that in "{ {addr}"
  // the second brace is still looked at after the first is passed over.
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    // Without a closing brace from here on, no later placeholder can be complete either.
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open, close - open + 1);
    // Braces around anything but small letters and underscores are the kit's own text: "{8000}"
    // passes, while "{adr}" and "{}" go on to be judged.
    if (name.find_first_not_of("{abcdefghijklmnopqrstuvwxyz_}") != std::string_view::npos) continue;
    bool isKnown = false;
    for (std::string_view one : known) isKnown = isKnown || one == name;
    if (!isKnown) return " has " + std::string(name) + ", which is no placeholder; it takes " + names;
  }
  return {};
}

// The names must match exactly, so "HEX" is refused. ReadSendFormat takes the same three, and a
// new format has to be added to both.
std::string ReadFormat(std::string_view text, Settings& settings) {
  if (text == "kit")
    settings.format = SendFormat::Kit;
  else if (text == "hex")
    settings.format = SendFormat::Hex;
  else if (text == "srec")
    settings.format = SendFormat::Srec;
  else
    return " needs kit, hex or srec, not " + std::string(text);
  return {};
}

// The whole text must be the number: for "64x" from_chars stops at the x, short of `end`, and the
// value is refused. The setting changes only after every test has passed.
std::string ReadEchoWindow(std::string_view text, Settings& settings) {
  int window = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, window);
  if (text.empty() || error != std::errc() || stop != end || window < 1 || window > WidestEchoWindow)
    return " needs a number of bytes from 1 to " + std::to_string(WidestEchoWindow) + ", not " +
           std::string(text);
  settings.replies.echoWindow = window;
  return {};
}

}  // namespace

// Gives an empty string when the value was taken. ReadSettings reads a flag's key twice, first
// among the flags alone and then with the profile filled in, so a case must give the same result
// when it runs again.
std::string ReadKitValue(KitKey key, std::string_view text, Settings& settings) {
  switch (key) {
    case KitKey::Port:
      settings.port = text;
      return {};
    case KitKey::Baud:
    case KitKey::Frame:
    case KitKey::Flow:
    case KitKey::CharDelay:
    case KitKey::LineDelay:
      return ReadLineValue(key, text, settings);
    case KitKey::Pace:
    case KitKey::ReplyTimeout:
      return ReadReplyValue(key, text, settings);
    case KitKey::Prompt:
      settings.replies.prompt = text;
      return {};
    case KitKey::Before:
      settings.replies.before = text;
      return {};
    case KitKey::Ready:
      settings.replies.ready = text;
      return {};
    case KitKey::Success:
      settings.replies.success = text;
      return {};
    case KitKey::Failure:
      settings.replies.failure = text;
      return {};
    case KitKey::Memory: {
      if (text.empty()) return {};  // the whole address space
      const std::string problem = ReadKitMemory(text, settings.memory);
      return problem.empty() ? problem : AfterKeyName(problem, key);
    }
    case KitKey::Dump:
      // Stored before it is checked, here and for Go, so a caller must go by the returned problem
      // and not by the stored text.
      settings.dumpText = text;
      return PlaceholderProblem(text, {"{start}", "{end}"});
    case KitKey::Go:
      settings.goText = text;
      return PlaceholderProblem(text, {"{addr}"});
    case KitKey::Format:
      return ReadFormat(text, settings);
    case KitKey::EchoWindow:
      return ReadEchoWindow(text, settings);
  }
  // Reached by a key without a case above, which then counts as read without a problem.
  return {};
}
