// What the user types in a terminal session, as it goes to the kit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What Enter sends: CR (most monitors), LF, or CR LF.
enum class EnterSends : std::uint8_t { CarriageReturn, LineFeed, Both };

// "cr", "lf" or "crlf", in any case; nothing for another text.
std::optional<EnterSends> EnterSendsOf(std::string_view text);

// Ctrl-], the key that leaves the session; it never goes to the kit.
inline constexpr char LeaveKey = 0x1D;
// Ctrl-\, the key that turns the hex view of the kit's bytes on and off;
// it never goes to the kit either.
inline constexpr char HexViewKey = 0x1C;

struct TypedKeys {
  std::string forKit;
  bool left = false;       // Ctrl-] came: what was typed after it is not taken
  int hexViewToggles = 0;  // how often Ctrl-\ came
};

// The bytes typed, as they go to the kit: Enter (CR from a terminal in raw
// mode) as `enter` asks, every other byte as it is, Ctrl-C too (monitors
// take it to stop a program), but for the session's own keys.
TypedKeys TypedForKit(std::string_view typed, EnterSends enter);
