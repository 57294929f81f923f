// Reading the reply settings from their texts.
#include "send/kit_replies.h"

#include <charconv>

#include "profile/text_escapes.h"

namespace {

// Longer than ten minutes is a typing slip, not a kit's need.
constexpr int LongestReplyTimeout = 600000;
// More bytes ahead of their echoes than a port holds is no pacing at all.

bool ReadPace(std::string_view text, PaceBy& pace) {
  // The match is exact, so "Echo" or an empty text is refused, and `pace` then keeps the value it
  // had.
  if (text == "none") {
    pace = PaceBy::None;
  } else if (text == "echo") {
    pace = PaceBy::Echo;
  } else if (text == "prompt") {
    pace = PaceBy::Prompt;
  } else {
    return false;
  }
  return true;
}

// The whole text has to be a number from 1 to `largest`. "2000ms" stops at the "m" and fails, and
// so does "+5", as from_chars takes no plus sign. A number out of range, such as 700000 for the
// timeout, is still left in `number`, so look at the result first.
bool ReadNumber(std::string_view text, int& number, int largest) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end && !text.empty() && number >= 1 && number <= largest;
}

}  // namespace

KitReplies ReadKitReplies(const ReplyTexts& texts, std::string& problem) {
  // The values go by the order of KitReplies' members; the empty braces are `go`, which ReplyTexts
  // does not carry.
  KitReplies replies{PaceBy::None,
                     std::string(texts.prompt),
                     std::string(texts.before),
                     std::string(texts.ready),
                     std::string(texts.success),
                     std::string(texts.failure),
                     2000,
                     {},
                     1};
  problem.clear();
  // The first bad text ends the chain, and the settings after it keep their defaults. The prompt
  // check needs `pace` read already.
  if (!ReadPace(texts.pace, replies.pace))
    problem = "--pace needs echo, prompt or none, not " + std::string(texts.pace);
  else if (!ReadNumber(texts.replyTimeout, replies.replyTimeout, LongestReplyTimeout))
    problem = "--reply-timeout needs milliseconds from 1 to 600000, not " + std::string(texts.replyTimeout);
  else if (!ReadNumber(texts.echoWindow, replies.echoWindow, WidestEchoWindow))
    problem = "--echo-window needs a number of bytes from 1 to 4096, not " + std::string(texts.echoWindow);
  else if (replies.pace == PaceBy::Prompt && replies.prompt.empty())
    problem = "--pace prompt needs the kit's prompt, --prompt TEXT";
  return replies;
}

// One of the two texts is enough; with both empty, Converse skips AwaitVerdict.
bool AwaitsVerdict(const KitReplies& replies) { return !replies.success.empty() || !replies.failure.empty(); }

// The length is given, so a zero byte is passed on too.
std::string QuotedByte(char byte) { return "'" + EscapedText(std::string_view(&byte, 1)) + "'"; }
