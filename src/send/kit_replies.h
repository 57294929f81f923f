// What the kit says back while it is sent to, and what hex2kit makes of it:
// pacing by its echo or its prompt, its load command, its verdict.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class PaceBy : std::uint8_t { None, Echo, Prompt };

struct KitReplies {
  PaceBy pace = PaceBy::None;
  std::string prompt;   // after each line, with PaceBy::Prompt
  std::string before;   // typed first: the kit's load command
  std::string ready;    // awaited after `before`, before the file
  std::string success;  // the kit's words for a good load
  std::string failure;  // and for a bad one
  int replyTimeout = 2000;
  std::string go;      // typed after a good load, its address in place already; empty: nothing
  int echoWindow = 1;  // with PaceBy::Echo, the bytes that may go ahead of their echoes
};

// The texts as the options give them, `before` and the rest with their
// escapes decoded already.
// The most bytes that may go ahead of their echoes.
constexpr int WidestEchoWindow = 4096;

struct ReplyTexts {
  std::string_view pace = "none";
  std::string_view prompt;
  std::string_view before;
  std::string_view ready;
  std::string_view success;
  std::string_view failure;
  std::string_view replyTimeout = "2000";
  std::string_view echoWindow = "1";
};

// What the texts ask for; `problem` (a usage error, "--KEY ..." first) when
// one of them is no setting.
KitReplies ReadKitReplies(const ReplyTexts& texts, std::string& problem);

// True when the kit's words decide how the send ends.
bool AwaitsVerdict(const KitReplies& replies);

// A byte of the KIT file or of a text for a message: 'X', or '\r', '\xHH'.
std::string QuotedByte(char byte);
