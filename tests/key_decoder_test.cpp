/*
 * Feeds raw terminal bytes to a KeyDecoder and checks which PC keys come out. FeedKeyBytes hands
 * over bytes with their time of arrival, and NextDecodedKey is then called until it answers
 * Nothing. The time is an argument of both, so the tests can step over the wait after an ESC
 * without sleeping. Describe turns each event into a short word, so that a run of keys can be
 * compared as a list of strings.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each event as a short word: "x72" an extended key, "'a" or "#13" an
// ordinary one, "break", "refused".
std::string Describe(Decoded result, PcKey key) {
  // Tested first because TakeAll passes the same PcKey on each call, so after a refusal its fields
  // may tell nothing about this event.
  if (result == Decoded::Refused) return "refused";
  if (key.kind == KeyKind::Break) return "break";
  if (key.kind == KeyKind::Extended) return "x" + std::to_string(key.code);
  // Codes 33 to 126 show as themselves behind a quote, so the digit '5 cannot be taken for the
  // code #5. A blank, code 32, shows as #32.
  if (key.code > 32 && key.code < 127) return std::string("'") + static_cast<char>(key.code);
  return "#" + std::to_string(key.code);
}

std::vector<std::string> TakeAll(KeyDecoder& decoder, Millis now) {
  std::vector<std::string> events;
  PcKey key;
  // Nothing means that no event is ready at this time; bytes of an unfinished sequence may still
  // be held in the decoder.
  for (Decoded result; (result = NextDecodedKey(decoder, now, key)) != Decoded::Nothing;)
    events.push_back(Describe(result, key));
  return events;
}

// Bytes fed whole, then read long after (every wait is over).
std::vector<std::string> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, bytes, 0);
  // The first read takes what is complete at once. The second, at 1000, settles what was still
  // waiting: a lone ESC gives its key only there.
  std::vector<std::string> events = TakeAll(decoder, 0);
  for (const std::string& late : TakeAll(decoder, 1000)) events.push_back(late);
  return events;
}

struct SequenceCase {
  const char* family;
  // A plain C string, so it cannot carry a NUL byte; BytesCase uses std::string for that.
  const char* bytes;
  // In the form Describe gives. In xterm sequences the number after the semicolon is one more than
  // the sum of Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl and 6 is Ctrl with Shift, which gives the
  // Ctrl key: both 1;5D and 1;6D are x115. Shift alone leaves an arrow as it is: 1;2A is x72.
  const char* key;
};

class KeySequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequenceTest, DecodesToOnePcKey) {
  // The list must have exactly one entry, so a sequence that also leaves a stray byte behind as a
  // typed key fails.
  EXPECT_EQ(Decode(GetParam().bytes), std::vector<std::string>{GetParam().key})
      << GetParam().family << " " << testing::PrintToString(std::string(GetParam().bytes));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TerminalFamilies, KeySequenceTest, testing::Values(
    SequenceCase{"xterm", "\033[A", "x72"}, SequenceCase{"xterm", "\033[B", "x80"},
    SequenceCase{"xterm", "\033[C", "x77"}, SequenceCase{"xterm", "\033[D", "x75"},
    SequenceCase{"xterm", "\033[H", "x71"}, SequenceCase{"xterm", "\033[F", "x79"},
    SequenceCase{"xterm application", "\033OA", "x72"}, SequenceCase{"xterm application", "\033OH", "x71"},
    SequenceCase{"xterm application", "\033OF", "x79"},
    SequenceCase{"xterm", "\033OP", "x59"}, SequenceCase{"xterm", "\033OS", "x62"},
    SequenceCase{"xterm", "\033[15~", "x63"}, SequenceCase{"xterm", "\033[21~", "x68"},
    SequenceCase{"xterm", "\033[23~", "x133"}, SequenceCase{"xterm", "\033[24~", "x134"},
    SequenceCase{"xterm Ctrl", "\033[1;5D", "x115"}, SequenceCase{"xterm Ctrl", "\033[1;5C", "x116"},
    SequenceCase{"xterm Ctrl", "\033[1;5F", "x117"}, SequenceCase{"xterm Ctrl", "\033[1;5H", "x119"},
    SequenceCase{"xterm Ctrl-Shift", "\033[1;6D", "x115"}, SequenceCase{"xterm Shift", "\033[1;2A", "x72"},
    SequenceCase{"xterm Alt", "\033[1;3B", "x160"}, SequenceCase{"xterm Ctrl", "\033[5;5~", "x132"},
    SequenceCase{"xterm Shift F1", "\033[1;2P", "x84"}, SequenceCase{"xterm Ctrl F5", "\033[15;5~", "x98"},
    SequenceCase{"old xterm Ctrl", "\033O5D", "x115"},
    SequenceCase{"VT220", "\033[1~", "x71"}, SequenceCase{"VT220", "\033[4~", "x79"},
    SequenceCase{"VT220", "\033[2~", "x82"}, SequenceCase{"VT220", "\033[3~", "x83"},
    SequenceCase{"VT220", "\033[5~", "x73"}, SequenceCase{"VT220", "\033[6~", "x81"},
    SequenceCase{"VT220", "\033[11~", "x59"}, SequenceCase{"VT220", "\033[14~", "x62"},
    SequenceCase{"rxvt", "\033[7~", "x71"}, SequenceCase{"rxvt", "\033[8~", "x79"},
    SequenceCase{"rxvt Ctrl", "\033Od", "x115"}, SequenceCase{"rxvt Ctrl", "\033Oc", "x116"},
    SequenceCase{"rxvt Ctrl", "\033[8^", "x117"}, SequenceCase{"rxvt Ctrl", "\033[7^", "x119"},
    SequenceCase{"rxvt Shift", "\033[a", "x72"}, SequenceCase{"rxvt Shift", "\033[2$", "x82"},
    SequenceCase{"tmux/screen", "\033[1;5D", "x115"}, SequenceCase{"tmux/screen", "\033[4~", "x79"},
    SequenceCase{"Linux console", "\033[[A", "x59"}, SequenceCase{"Linux console", "\033[[E", "x63"},
    SequenceCase{"any", "\033[Z", "x15"}, SequenceCase{"keypad", "\033OM", "#13"}));
// clang-format on

struct BytesCase {
  const char* what;
  std::string bytes;
  // Empty where the bytes are dropped without an event. That differs from "refused", which is an
  // event of its own.
  std::vector<std::string> keys;
};

class KeyBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(KeyBytesTest, Decodes) { EXPECT_EQ(Decode(GetParam().bytes), GetParam().keys) << GetParam().what; }

// Unknown sequences vanish up to their last byte, so that their tail is not typed: "\033[99~x"
// gives only x. A byte that cannot belong to the sequence ends it and is kept, as the CR after
// "\033[1". UTF-8 characters become their code page 437 code, as e acute becomes 130; one that has
// no code there is refused once, not once per byte, so the four bytes of the emoji give one event.
INSTANTIATE_TEST_SUITE_P(
    OrdinaryAndJunk, KeyBytesTest,
    testing::Values(BytesCase{"CR is Enter", "\r", {"#13"}}, BytesCase{"LF is Enter", "\n", {"#13"}},
                    BytesCase{"DEL is Backspace", "\x7f", {"#8"}}, BytesCase{"BS is Backspace", "\b", {"#8"}},
                    BytesCase{"Tab", "\t", {"#9"}}, BytesCase{"Ctrl-C is the break key", "\x03", {"break"}},
                    BytesCase{"letters", "aZ", {"'a", "'Z"}},
                    BytesCase{"NUL is no key", std::string("\0a", 2), {"'a"}},
                    BytesCase{"unknown CSI dropped whole", "\033[99~x", {"'x"}},
                    BytesCase{"unknown SS3 dropped whole", "\033OZy", {"'y"}},
                    BytesCase{"mouse report dropped whole", "\033[<0;12;5Mz", {"'z"}},
                    BytesCase{"focus report dropped", "\033[I\033[O", {}},
                    BytesCase{"broken sequence: the stray byte stays", "\033[1\r", {"#13"}},
                    BytesCase{"Alt with a letter dropped", "\033xq", {"'q"}},
                    BytesCase{"Esc before Enter", "\033\r", {"#27", "#13"}},
                    BytesCase{"two Esc", "\033\033", {"#27", "#27"}},
                    BytesCase{"overlong junk dropped to its end",
                              "\033[111111111111111111111111111111111111111111111111m!",
                              {"'!"}},
                    BytesCase{"e acute is 130", "\xc3\xa9", {"#130"}},
                    BytesCase{"section sign", "\xc2\xa7", {"#21"}},
                    BytesCase{"box drawing", "\xe2\x95\x94", {"#201"}},
                    BytesCase{"CJK refused", "\xe4\xb8\xad", {"refused"}},
                    BytesCase{"emoji refused", "\xf0\x9f\x98\x80", {"refused"}},
                    BytesCase{"stray continuation refused", "\x80q", {"refused", "'q"}},
                    BytesCase{"overlong form refused", "\xe0\x80\xa1", {"refused"}},
                    BytesCase{"cut character refused, next kept", "\xc3q", {"refused", "'q"}}));

TEST(KeyDecoderTest, LoneEscapeIsEscOnlyAfterTheWait) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, "\033", 100);
  EXPECT_TRUE(TakeAll(decoder, 100 + EscapeWaitMillis - 1).empty());
  // The wait runs from the arrival at 100, not from the last read, so at 120 it has 20 less to go.
  // Once nothing is held the answer is -1, as below.
  EXPECT_EQ(MillisUntilKeyTimeout(decoder, 120), 100 + EscapeWaitMillis - 120);
  EXPECT_EQ(TakeAll(decoder, 100 + EscapeWaitMillis), std::vector<std::string>{"#27"});
  EXPECT_EQ(MillisUntilKeyTimeout(decoder, 200), -1);
}

TEST(KeyDecoderTest, EscapeFollowedLaterByAKeyIsTwoKeys) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, "\033", 0);
  // ESC has already been given out as a key here, so the "[A" that comes at 61 cannot join it and
  // is typed as two characters. This needs a wait of at most 60.
  EXPECT_EQ(TakeAll(decoder, 60), std::vector<std::string>{"#27"});
  FeedKeyBytes(decoder, "[A", 61);
  EXPECT_EQ(TakeAll(decoder, 61), (std::vector<std::string>{"'[", "'A"}));
}

TEST(KeyDecoderTest, SequenceSplitOverTwoReadsIsOneKey) {
  // Cut after the ESC, within the parameters, and just before the final letter.
  const std::vector<std::string> splits[] = {{"\033", "[1;5D"}, {"\033[1", ";5D"}, {"\033[1;5", "D"}};
  for (const auto& pieces : splits) {
    KeyDecoder decoder;
    FeedKeyBytes(decoder, pieces[0], 0);
    // The halves come 30 apart, so EscapeWaitMillis must be greater than 30 for this test to hold.
    EXPECT_TRUE(TakeAll(decoder, 30).empty());
    FeedKeyBytes(decoder, pieces[1], 30);
    EXPECT_EQ(TakeAll(decoder, 30), std::vector<std::string>{"x115"}) << pieces[0];
  }
}

TEST(KeyDecoderTest, CharacterSplitOverTwoReadsIsOneKey) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, "\xc3", 0);
  // C3h announces a character of two bytes, so the decoder waits for the second one and does not
  // refuse the first at once.
  EXPECT_TRUE(TakeAll(decoder, 10).empty());
  FeedKeyBytes(decoder, "\xa9", 10);
  EXPECT_EQ(TakeAll(decoder, 10), std::vector<std::string>{"#130"});
}

TEST(KeyDecoderTest, SequenceCutOffByTheWaitIsDroppedNotTyped) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, "\033[1;5", 0);
  // Unlike a lone ESC, a begun sequence gives no key when its wait is over, not even #27. The x
  // after it is then a fresh key and not the end of the old sequence.
  EXPECT_TRUE(TakeAll(decoder, 100).empty());
  FeedKeyBytes(decoder, "x", 100);
  EXPECT_EQ(TakeAll(decoder, 100), std::vector<std::string>{"'x"});
}

TEST(KeyDecoderTest, ClearedDecoderForgetsHalfASequence) {
  KeyDecoder decoder;
  FeedKeyBytes(decoder, "\033[1;", 0);
  // Without the clearing, "5D" would complete "\033[1;5D" and come out as the one key x115.
  ClearKeyDecoder(decoder);
  FeedKeyBytes(decoder, "5D", 1);
  EXPECT_EQ(TakeAll(decoder, 1), (std::vector<std::string>{"'5", "'D"}));
}

}  // namespace
