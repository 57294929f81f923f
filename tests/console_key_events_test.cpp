/*
 * Checks TranslateKeyEvent against a table of console key events. Each row becomes a separate
 * test: its event goes through Translate, which keeps both the returned meaning and the key filled
 * in, and Describe folds the two into one short word that is compared with the expected one. The
 * rows share no state, so their order does not matter. A change to the notation in Describe has to
 * be made in the expected column too.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/wincon/key_events.h"

namespace {

constexpr std::uint32_t NoKeys = 0;
// Shift changes some keys and not others in the table: F1 goes from 59 to 84 and Tab from #9 to
// x15, while Up stays 72. Together with Ctrl it gives way, so Ctrl-Shift-Left is 115 like
// Ctrl-Left.
constexpr std::uint32_t Shift = ControlKey::Shift;
constexpr std::uint32_t LeftCtrl = ControlKey::LeftCtrl;
constexpr std::uint32_t RightCtrl = ControlKey::RightCtrl;
// Alt held with a letter gives no key even though the event carries the character 'x'; with Down
// or F12 it selects a code of its own, 160 or 140.
constexpr std::uint32_t LeftAlt = ControlKey::LeftAlt;
// Two bits at once: the row with u'@' must still type its character, so this pair may not be
// treated as a plain Ctrl or Alt.
constexpr std::uint32_t AltGr = ControlKey::LeftCtrl | ControlKey::RightAlt;
constexpr std::uint32_t NumLock = 0x20;
// Set on the rows for the separate arrow keys and clear for the keypad's Up; both must give 72,
// and Enter gives 13 with or without it.
constexpr std::uint32_t Enhanced = 0x100;

// The event as a short word: "x72" an extended key, "'a" or "#13" an
// ordinary one, "break", "refused", "nothing".
std::string Describe(KeyMeaning meaning, PcKey key) {
  // The meaning is looked at before the key, because with Nothing or Refused there is no key to
  // describe. The emoji rows need the two words kept apart: 0xD83D gives "nothing" and 0xDE00
  // "refused", so one emoji is refused once, not twice.
  if (meaning == KeyMeaning::Nothing) return "nothing";
  if (meaning == KeyMeaning::Refused) return "refused";
  if (key.kind == KeyKind::Break) return "break";
  // The kind is tested before the code, since the same number can be either: extended 72 is "x72",
  // while an ordinary 72 would be "'H".
  if (key.kind == KeyKind::Extended) return "x" + std::to_string(key.code);
  // Space, control characters and codes from 127 up fall through to the number, which keeps
  // failure messages readable: 97 gives "'a", 13 gives "#13" and 130 gives "#130".
  if (key.code > 32 && key.code < 127) return std::string("'") + static_cast<char>(key.code);
  return "#" + std::to_string(key.code);
}

std::string Translate(const ConsoleKeyEvent& event) {
  PcKey key;
  // A statement of its own, so that the key is filled in before it is copied into Describe; within
  // one argument list the order would be unspecified.
  KeyMeaning meaning = TranslateKeyEvent(event, key);
  return Describe(meaning, key);
}

struct EventCase {
  const char* what;
  ConsoleKeyEvent event;
  const char* key;
};

class ConsoleKeyEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(ConsoleKeyEventTest, TranslatesToThePcKey) {
  EXPECT_EQ(Translate(GetParam().event), GetParam().key) << GetParam().what;
}

// Each row is an event as a console delivers it: key down, virtual key, the
// character typed and the control keys held.
// clang-format off
INSTANTIATE_TEST_SUITE_P(KeyTable, ConsoleKeyEventTest, testing::Values(
    EventCase{"Up", {true, VirtualKey::Up, 0, Enhanced}, "x72"},
    EventCase{"Down", {true, VirtualKey::Down, 0, Enhanced}, "x80"},
    EventCase{"Left", {true, VirtualKey::Left, 0, Enhanced}, "x75"},
    EventCase{"Right", {true, VirtualKey::Right, 0, Enhanced}, "x77"},
    EventCase{"Home", {true, VirtualKey::Home, 0, Enhanced}, "x71"},
    EventCase{"End", {true, VirtualKey::End, 0, Enhanced}, "x79"},
    EventCase{"PgUp", {true, VirtualKey::Prior, 0, Enhanced}, "x73"},
    EventCase{"PgDn", {true, VirtualKey::Next, 0, Enhanced}, "x81"},
    EventCase{"Ins", {true, VirtualKey::Insert, 0, Enhanced}, "x82"},
    EventCase{"Del", {true, VirtualKey::Delete, 0, Enhanced}, "x83"},
    EventCase{"keypad Up, NumLock off", {true, VirtualKey::Up, 0, NoKeys}, "x72"},
    EventCase{"F1", {true, VirtualKey::F1, 0, NoKeys}, "x59"},
    EventCase{"F10", {true, VirtualKey::F1 + 9, 0, NoKeys}, "x68"},
    EventCase{"F11", {true, VirtualKey::F1 + 10, 0, NoKeys}, "x133"},
    EventCase{"F12", {true, VirtualKey::F12, 0, NoKeys}, "x134"},
    EventCase{"Shift-F1", {true, VirtualKey::F1, 0, Shift}, "x84"},
    EventCase{"Ctrl-F5", {true, VirtualKey::F1 + 4, 0, LeftCtrl}, "x98"},
    EventCase{"Alt-F12", {true, VirtualKey::F12, 0, LeftAlt}, "x140"},
    EventCase{"Ctrl-Left", {true, VirtualKey::Left, 0, LeftCtrl | Enhanced}, "x115"},
    EventCase{"Ctrl-Right, right Ctrl", {true, VirtualKey::Right, 0, RightCtrl | Enhanced}, "x116"},
    EventCase{"Ctrl-End", {true, VirtualKey::End, 0, LeftCtrl}, "x117"},
    EventCase{"Ctrl-Home", {true, VirtualKey::Home, 0, LeftCtrl}, "x119"},
    EventCase{"Ctrl-Shift-Left is Ctrl-Left", {true, VirtualKey::Left, 0, LeftCtrl | Shift}, "x115"},
    EventCase{"Shift-Up is Up", {true, VirtualKey::Up, 0, Shift}, "x72"},
    EventCase{"Alt-Down", {true, VirtualKey::Down, 0, LeftAlt}, "x160"},
    EventCase{"Ctrl-PgUp", {true, VirtualKey::Prior, 0, LeftCtrl}, "x132"},
    EventCase{"Enter", {true, VirtualKey::Return, u'\r', NoKeys}, "#13"},
    EventCase{"keypad Enter", {true, VirtualKey::Return, u'\r', Enhanced}, "#13"},
    EventCase{"Ctrl-Enter sends LF", {true, VirtualKey::Return, u'\n', LeftCtrl}, "#13"},
    EventCase{"Backspace", {true, VirtualKey::Back, u'\b', NoKeys}, "#8"},
    EventCase{"Ctrl-Backspace sends DEL", {true, VirtualKey::Back, 0x7F, LeftCtrl}, "#8"},
    EventCase{"Tab", {true, VirtualKey::Tab, u'\t', NoKeys}, "#9"},
    EventCase{"Shift-Tab", {true, VirtualKey::Tab, u'\t', Shift}, "x15"},
    EventCase{"Esc", {true, VirtualKey::Escape, 0x1B, NoKeys}, "#27"},
    EventCase{"Esc without its character", {true, VirtualKey::Escape, 0, NoKeys}, "#27"},
    EventCase{"Ctrl-C as a key", {true, 'C', 3, LeftCtrl}, "break"},
    EventCase{"Ctrl-A", {true, 'A', 1, LeftCtrl}, "#1"},
    EventCase{"letter", {true, 'A', u'a', NoKeys}, "'a"},
    EventCase{"capital", {true, 'A', u'A', Shift}, "'A"},
    EventCase{"keypad digit, NumLock on", {true, 0x68, u'8', NumLock}, "'8"},
    EventCase{"character without a key", {true, 0, u'x', NoKeys}, "'x"},
    EventCase{"key released", {false, 'A', u'a', NoKeys}, "nothing"},
    EventCase{"Up released", {false, VirtualKey::Up, 0, Enhanced}, "nothing"},
    EventCase{"Shift alone", {true, 0x10, 0, Shift}, "nothing"},
    EventCase{"Ctrl alone", {true, 0x11, 0, LeftCtrl}, "nothing"},
    EventCase{"unknown key", {true, 0, 0, NoKeys}, "nothing"},
    EventCase{"Alt with a letter", {true, 'X', u'x', LeftAlt}, "nothing"},
    EventCase{"AltGr types its character", {true, 'Q', u'@', AltGr}, "'@"},
    EventCase{"e acute is 130", {true, 0, u'é', NoKeys}, "#130"},
    EventCase{"section sign", {true, 0, u'§', NoKeys}, "#21"},
    EventCase{"box drawing", {true, 0, u'╔', NoKeys}, "#201"},
    EventCase{"Greek beta as sharp s", {true, 0, u'β', NoKeys}, "#225"},
    EventCase{"smiley glyph is not typed", {true, 0, u'☺', NoKeys}, "refused"},
    EventCase{"CJK refused", {true, 0, u'中', NoKeys}, "refused"},
    EventCase{"emoji: first half passed over", {true, 0, 0xD83D, NoKeys}, "nothing"},
    EventCase{"emoji: second half refused", {true, 0, 0xDE00, NoKeys}, "refused"}));
// clang-format on

}  // namespace
