#include "console/wincon/key_events.h"

#include <array>

#include "console/code_page_437.h"
#include "console/console.h"

namespace {

// An extended key: its virtual key and its PC codes alone and with Shift,
// Ctrl and Alt.
struct ExtendedKeyRow {
  std::uint16_t virtualKey;
  std::uint8_t normal, shift, ctrl, alt;
};

// clang-format off
constexpr std::array<ExtendedKeyRow, 22> ExtendedKeys = {{
    {VirtualKey::Up, ScanCode::Up, ScanCode::Up, 141, 152},
    {VirtualKey::Down, ScanCode::Down, ScanCode::Down, 145, 160},
    {VirtualKey::Right, ScanCode::Right, ScanCode::Right, ScanCode::CtrlRight, 157},
    {VirtualKey::Left, ScanCode::Left, ScanCode::Left, ScanCode::CtrlLeft, 155},
    {VirtualKey::Home, ScanCode::Home, ScanCode::Home, ScanCode::CtrlHome, 151},
    {VirtualKey::End, ScanCode::End, ScanCode::End, ScanCode::CtrlEnd, 159},
    {VirtualKey::Insert, ScanCode::Insert, ScanCode::Insert, 146, 162},
    {VirtualKey::Delete, ScanCode::Delete, ScanCode::Delete, 147, 163},
    {VirtualKey::Prior, ScanCode::PageUp, ScanCode::PageUp, 132, 153},
    {VirtualKey::Next, ScanCode::PageDown, ScanCode::PageDown, 118, 161},
    {VirtualKey::F1, ScanCode::F1, 84, 94, 104},
    {VirtualKey::F1 + 1, 60, 85, 95, 105},
    {VirtualKey::F1 + 2, 61, 86, 96, 106},
    {VirtualKey::F1 + 3, 62, 87, 97, 107},
    {VirtualKey::F1 + 4, 63, 88, 98, 108},
    {VirtualKey::F1 + 5, 64, 89, 99, 109},
    {VirtualKey::F1 + 6, 65, 90, 100, 110},
    {VirtualKey::F1 + 7, 66, 91, 101, 111},
    {VirtualKey::F1 + 8, 67, 92, 102, 112},
    {VirtualKey::F1 + 9, ScanCode::F10, 93, 103, 113},
    {VirtualKey::F1 + 10, ScanCode::F11, 135, 137, 139},
    {VirtualKey::F12, ScanCode::F12, 136, 138, 140},
}};
// clang-format on

constexpr std::uint8_t ShiftTabCode = 15;
constexpr char16_t CtrlC = 3;
constexpr char16_t LineFeed = 10;
constexpr char16_t Rubout = 0x7F;

bool Held(const ConsoleKeyEvent& event, std::uint32_t keys) { return (event.controlKeys & keys) != 0; }

const ExtendedKeyRow* ExtendedKeyOf(std::uint16_t virtualKey) {
  for (const ExtendedKeyRow& row : ExtendedKeys)
    if (row.virtualKey == virtualKey) return &row;
  return nullptr;
}

std::uint8_t ExtendedCode(const ExtendedKeyRow& row, const ConsoleKeyEvent& event) {
  if (Held(event, ControlKey::Ctrl)) return row.ctrl;
  if (Held(event, ControlKey::Alt)) return row.alt;
  return Held(event, ControlKey::Shift) ? row.shift : row.normal;
}

// The keys whose meaning lies in the key, not in the character: some
// consoles give Esc no character, and Ctrl or Shift change what the others
// send.
bool TranslateNamedKey(const ConsoleKeyEvent& event, PcKey& key) {
  switch (event.virtualKey) {
    case VirtualKey::Return:
      key = PcKey::Ordinary(13);
      return true;
    case VirtualKey::Back:
      key = PcKey::Ordinary(8);
      return true;
    case VirtualKey::Escape:
      key = PcKey::Ordinary(27);
      return true;
    case VirtualKey::Tab:
      key = Held(event, ControlKey::Shift) ? PcKey::Extended(ShiftTabCode) : PcKey::Ordinary(9);
      return true;
    default:
      break;
  }
  const ExtendedKeyRow* row = ExtendedKeyOf(event.virtualKey);
  if (row == nullptr) return false;
  key = PcKey::Extended(ExtendedCode(*row, event));
  return true;
}

// The glyphs of the control codes are not typed as characters on a PC,
// except the pilcrow (20) and the section sign (21), which keyboards have.
bool IsTypeableCode(int code) { return (code >= 0x20 && code != 0x7F) || code == 20 || code == 21; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

KeyMeaning TranslateCharacter(char16_t character, PcKey& key) {
  // A character outside the 16-bit range comes as two halves: the first is
  // passed over, the second refused, so it beeps once.
  if (IsHighSurrogate(character)) return KeyMeaning::Nothing;
  if (IsLowSurrogate(character)) return KeyMeaning::Refused;
  if (character == LineFeed) character = 13;
  if (character == Rubout) character = 8;
  if (character < 0x80) {
    key = PcKey::Ordinary(static_cast<std::uint8_t>(character));
    return KeyMeaning::Key;
  }
  int code = Cp437FromUnicode(character);
  if (!IsTypeableCode(code)) return KeyMeaning::Refused;
  key = PcKey::Ordinary(static_cast<std::uint8_t>(code));
  return KeyMeaning::Key;
}

}  // namespace

KeyMeaning TranslateKeyEvent(const ConsoleKeyEvent& event, PcKey& key) {
  if (!event.keyDown) return KeyMeaning::Nothing;
  // Ctrl-C reaches the input only where the console does not take it as
  // the interrupt; it is the break key either way.
  if (event.character == CtrlC) {
    key = PcKey::BreakKey();
    return KeyMeaning::Key;
  }
  if (TranslateNamedKey(event, key)) return KeyMeaning::Key;
  if (event.character == 0) return KeyMeaning::Nothing;
  // Alt with a character is no key of ours; Ctrl with Alt is AltGr, which
  // types the characters of the keyboard's third level.
  if (Held(event, ControlKey::Alt) && !Held(event, ControlKey::Ctrl)) return KeyMeaning::Nothing;
  return TranslateCharacter(event.character, key);
}
