/*
 * Reads the name of an Enter setting without regard to case, and turns typed bytes into what goes
 * to the kit, cutting them off at the leave key.
 */
#include "talk/typed_keys.h"

#include "console/ascii_case.h"

std::optional<EnterSends> EnterSendsOf(std::string_view text) {
  const std::string name = UpperCased(text);
  if (name == "CR") return EnterSends::CarriageReturn;
  if (name == "LF") return EnterSends::LineFeed;
  if (name == "CRLF") return EnterSends::Both;
  return std::nullopt;
}

std::string TypedForKit(std::string_view typed, EnterSends enter, bool& left) {
  std::string forKit;
  left = false;
  for (const char byte : typed) {
    if (byte == LeaveKey) {
      left = true;
      break;
    }
    if (byte != '\r') {
      forKit += byte;
      continue;
    }
    // CR goes in first, so Both gives CR LF; LineFeed skips this line and CarriageReturn the next.
    if (enter != EnterSends::LineFeed) forKit += '\r';
    if (enter != EnterSends::CarriageReturn) forKit += '\n';
  }
  return forKit;
}
