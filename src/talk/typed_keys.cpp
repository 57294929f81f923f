/*
 * Turns the text of an Enter setting into its value, and typed bytes into those for the kit, in
 * one pass that stops at the leave key.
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

TypedKeys TypedForKit(std::string_view typed, EnterSends enter) {
  TypedKeys keys;
  for (const char byte : typed) {
    if (byte == LeaveKey) {
      keys.left = true;
      break;
    }
    if (byte == HexViewKey) {
      ++keys.hexViewToggles;
    } else if (byte != '\r') {
      keys.forKit += byte;
    } else {
      // Both meets the two conditions, so one CR typed becomes CR LF, in that order.
      if (enter != EnterSends::LineFeed) keys.forKit += '\r';
      if (enter != EnterSends::CarriageReturn) keys.forKit += '\n';
    }
  }
  return keys;
}
