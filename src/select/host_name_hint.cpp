#include "select/host_name_hint.h"

#include <string>
#include <utility>

#include "console/code_page_437.h"
#include "console/console.h"
#include "console/system.h"

namespace {
constexpr int HintRow = 21;
constexpr int HintColumn = 3;
constexpr std::size_t HintWidth = 66;  // columns 3 to 68

// The code page 437 byte of the UTF-8 character at the start of `text`, with
// its length; '?' for one that the code page lacks or that is not UTF-8.
std::pair<char, std::size_t> Cp437CharacterAt(std::string_view text) {
  const std::size_t length = Utf8Length(static_cast<unsigned char>(text[0]));
  if (length == 0 || length > text.size()) return {'?', 1};
  for (std::size_t i = 1; i < length; ++i)
    if (!IsUtf8Continuation(text[i])) return {'?', 1};
  const int code = Cp437FromUnicode(DecodeUtf8(text.substr(0, length)));
  return {code >= 128 ? static_cast<char>(code) : '?', length};
}

// A host name is any bytes but "/": shown in the console's character set,
// with a "?" for every control character, so that no name can move the
// cursor, scroll or clear the screen.
std::string ScreenFormOf(std::string_view hostName) {
  std::string text;
  for (std::size_t at = 0; at < hostName.size();) {
    const auto byte = static_cast<unsigned char>(hostName[at]);
    if (byte < 0x80) {
      text += byte >= 32 && byte != 127 ? static_cast<char>(byte) : '?';
      ++at;
      continue;
    }
    const auto [code, length] = Cp437CharacterAt(hostName.substr(at));
    text += code;
    at += length;
  }
  return text;
}

// The text fills the whole width, so a shorter hint covers a longer one.
void WriteHint(std::string text) {
  text.resize(HintWidth, ' ');
  PlaceCursor(HintRow, HintColumn);
  SetNormalColour();
  WriteText(text, NoLineEnd);
}
}  // namespace

void ShowHostNameHint(HostNameHint& hint, std::string_view hexFileName) {
  const std::string hostName = AliasedHostName(hexFileName);
  if (hostName.empty()) return ClearHostNameHint(hint);
  WriteHint(ScreenFormOf(hostName));
  hint.shown = true;
}

void ClearHostNameHint(HostNameHint& hint) {
  if (!hint.shown) return;
  WriteHint("");
  hint.shown = false;
}
