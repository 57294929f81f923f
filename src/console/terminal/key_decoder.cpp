#include "console/terminal/key_decoder.h"

#include <array>
#include <map>
#include <string>

#include "console/code_page_437.h"
#include "console/console.h"

namespace {

constexpr char Escape = '\033';
// A longer escape sequence is junk; its bytes are skipped to its end.
constexpr std::size_t LongestSequence = 32;

// ---- The sequence table -------------------------------------------------

// How a sequence form names the modifiers held with its key.
enum class Modifier : std::uint8_t {
  None,
  Shift,
  Ctrl,
  Parameter,  // '_' in the form stands for the xterm modifier parameter 2-16
};

struct SequenceForm {
  const char* tail;  // the bytes after ESC
  Modifier modifier;
};

// The scan codes of a PC key alone and with Shift, Ctrl and Alt.
struct KeyCodes {
  std::uint8_t normal, shift, ctrl, alt;
};

// F1-F10 (1-10): each modifier's codes run in steps of one.
constexpr KeyCodes FunctionKey(int number) {
  const auto step = static_cast<std::uint8_t>(number - 1);
  return {static_cast<std::uint8_t>(ScanCode::F1 + step), static_cast<std::uint8_t>(ScanCode::ShiftF1 + step),
          static_cast<std::uint8_t>(ScanCode::CtrlF1 + step),
          static_cast<std::uint8_t>(ScanCode::AltF1 + step)};
}

// A PC key, its scan codes, and the forms the terminal families (xterm,
// VT220, rxvt, tmux/screen, Linux console) send for it. A key that types an
// ordinary code instead of an extended one (keypad Enter: CR) names it.
struct KeyRow {
  KeyCodes codes;
  std::array<SequenceForm, 8> forms;
  std::uint8_t ordinary = 0;
};

constexpr Modifier N = Modifier::None, S = Modifier::Shift, C = Modifier::Ctrl, P = Modifier::Parameter;
constexpr std::uint8_t CarriageReturn = 13;

using namespace ScanCode;

// clang-format off
constexpr std::array<KeyRow, 24> KeyRows = {{
    {{Up, Up, CtrlUp, AltUp},
     {{{"[A", N}, {"OA", N}, {"[1;_A", P}, {"O_A", P}, {"[a", S}, {"Oa", C}}}},
    {{Down, Down, CtrlDown, AltDown},
     {{{"[B", N}, {"OB", N}, {"[1;_B", P}, {"O_B", P}, {"[b", S}, {"Ob", C}}}},
    {{Right, Right, CtrlRight, AltRight},
     {{{"[C", N}, {"OC", N}, {"[1;_C", P}, {"O_C", P}, {"[c", S}, {"Oc", C}}}},
    {{Left, Left, CtrlLeft, AltLeft},
     {{{"[D", N}, {"OD", N}, {"[1;_D", P}, {"O_D", P}, {"[d", S}, {"Od", C}}}},
    {{Home, Home, CtrlHome, AltHome},
     {{{"[H", N}, {"OH", N}, {"[1;_H", P}, {"[1~", N}, {"[1;_~", P}, {"[7~", N}, {"[7^", C}, {"[7$", S}}}},
    {{End, End, CtrlEnd, AltEnd},
     {{{"[F", N}, {"OF", N}, {"[1;_F", P}, {"[4~", N}, {"[4;_~", P}, {"[8~", N}, {"[8^", C}, {"[8$", S}}}},
    {{Insert, Insert, CtrlInsert, AltInsert},
     {{{"[2~", N}, {"[2;_~", P}, {"[2^", C}, {"[2$", S}}}},
    {{Delete, Delete, CtrlDelete, AltDelete},
     {{{"[3~", N}, {"[3;_~", P}, {"[3^", C}, {"[3$", S}}}},
    {{PageUp, PageUp, CtrlPageUp, AltPageUp},
     {{{"[5~", N}, {"[5;_~", P}, {"[5^", C}, {"[5$", S}}}},
    {{PageDown, PageDown, CtrlPageDown, AltPageDown},
     {{{"[6~", N}, {"[6;_~", P}, {"[6^", C}, {"[6$", S}}}},
    {FunctionKey(1),
     {{{"OP", N}, {"[1;_P", P}, {"O_P", P}, {"[11~", N}, {"[11;_~", P}, {"[11^", C}, {"[[A", N}}}},
    {FunctionKey(2),
     {{{"OQ", N}, {"[1;_Q", P}, {"O_Q", P}, {"[12~", N}, {"[12;_~", P}, {"[12^", C}, {"[[B", N}}}},
    {FunctionKey(3),
     {{{"OR", N}, {"[1;_R", P}, {"O_R", P}, {"[13~", N}, {"[13;_~", P}, {"[13^", C}, {"[[C", N}}}},
    {FunctionKey(4),
     {{{"OS", N}, {"[1;_S", P}, {"O_S", P}, {"[14~", N}, {"[14;_~", P}, {"[14^", C}, {"[[D", N}}}},
    {FunctionKey(5),  {{{"[15~", N}, {"[15;_~", P}, {"[15^", C}, {"[[E", N}}}},
    {FunctionKey(6),  {{{"[17~", N}, {"[17;_~", P}, {"[17^", C}}}},
    {FunctionKey(7),  {{{"[18~", N}, {"[18;_~", P}, {"[18^", C}}}},
    {FunctionKey(8),  {{{"[19~", N}, {"[19;_~", P}, {"[19^", C}}}},
    {FunctionKey(9),  {{{"[20~", N}, {"[20;_~", P}, {"[20^", C}}}},
    {FunctionKey(10), {{{"[21~", N}, {"[21;_~", P}, {"[21^", C}}}},
    {{F11, ShiftF11, CtrlF11, AltF11}, {{{"[23~", N}, {"[23;_~", P}, {"[23^", C}}}},
    {{F12, ShiftF12, CtrlF12, AltF12}, {{{"[24~", N}, {"[24;_~", P}, {"[24^", C}}}},
    {{ShiftTab, ShiftTab, ShiftTab, ShiftTab}, {{{"[Z", N}}}},
    {{}, {{{"OM", N}}}, CarriageReturn},  // keypad Enter
}};
// clang-format on

std::uint8_t ScanCodeFor(const KeyCodes& codes, Modifier modifier) {
  switch (modifier) {
    case Modifier::Shift:
      return codes.shift;
    case Modifier::Ctrl:
      return codes.ctrl;
    default:
      return codes.normal;
  }
}

// The xterm modifier parameter is 1 plus the bits Shift 1, Alt 2, Ctrl 4, Meta 8.
std::uint8_t ScanCodeForParameter(const KeyCodes& codes, int parameter) {
  int bits = parameter - 1;
  if ((bits & 4) != 0) return codes.ctrl;
  if ((bits & (2 | 8)) != 0) return codes.alt;
  return (bits & 1) != 0 ? codes.shift : codes.normal;
}

using SequenceTable = std::map<std::string, PcKey, std::less<>>;

PcKey KeyOfRow(const KeyRow& row, std::uint8_t scanCode) {
  if (row.ordinary != 0) return PcKey::Ordinary(row.ordinary);
  return PcKey::Extended(scanCode);
}

void AddForm(SequenceTable& table, const KeyRow& row, const SequenceForm& form) {
  std::string tail = form.tail;
  if (form.modifier != Modifier::Parameter) {
    table.try_emplace(Escape + tail, KeyOfRow(row, ScanCodeFor(row.codes, form.modifier)));
    return;
  }
  std::size_t mark = tail.find('_');
  for (int parameter = 2; parameter <= 16; ++parameter) {
    std::string sequence = Escape + tail.substr(0, mark) + std::to_string(parameter) + tail.substr(mark + 1);
    table.try_emplace(sequence, KeyOfRow(row, ScanCodeForParameter(row.codes, parameter)));
  }
}

const SequenceTable& Sequences() {
  static const SequenceTable table = [] {
    SequenceTable built;
    for (const KeyRow& row : KeyRows)
      for (const SequenceForm& form : row.forms)
        if (form.tail != nullptr) AddForm(built, row, form);
    return built;
  }();
  return table;
}

// ---- Taking one event off the front of the pending bytes ----------------

struct Step {
  Decoded result = Decoded::Nothing;
  std::size_t consumed = 0;  // bytes taken off the front
  bool waiting = false;      // the front may be a sequence still arriving
};

Step Waiting() { return {Decoded::Nothing, 0, true}; }
Step Dropped(std::size_t count) { return {Decoded::Nothing, count, false}; }

bool IsParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F && byte != '$'; }
bool IsFinalByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

// Where the escape sequence at the front ends (one past its last byte); 0
// when it is still arriving; the position of a stray byte, negated, when
// the sequence is broken off by one.
std::ptrdiff_t SequenceEnd(std::string_view bytes) {
  std::size_t at = 2;
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') at = 3;  // Linux console F1-F5
  for (; at < bytes.size(); ++at) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsFinalByte(byte)) return static_cast<std::ptrdiff_t>(at + 1);
    if (!IsParameterByte(byte)) return -static_cast<std::ptrdiff_t>(at);
  }
  return 0;
}

Step TakeSequence(std::string_view bytes, PcKey& key) {
  std::ptrdiff_t end = SequenceEnd(bytes);
  if (end < 0) return Dropped(static_cast<std::size_t>(-end));
  if (end == 0) return Waiting();
  auto length = static_cast<std::size_t>(end);
  const SequenceTable& table = Sequences();
  auto found = table.find(bytes.substr(0, length));
  if (found == table.end()) return Dropped(length);
  key = found->second;
  return {Decoded::Key, length, false};
}

Step TakeEscape(std::string_view bytes, PcKey& key) {
  if (bytes.size() == 1) return Waiting();
  if (bytes[1] == '[' || bytes[1] == 'O') return TakeSequence(bytes, key);
  // Esc typed quickly before another control key (Enter, a second Esc) is
  // still the Esc key; with a character it is Alt held, no key of ours.
  auto next = static_cast<unsigned char>(bytes[1]);
  if (next >= 0x20 && next < 0x7F) return Dropped(2);
  key = PcKey::Ordinary(27);
  return {Decoded::Key, 1, false};
}

// The glyphs of the control codes are not typed as characters on a PC,
// except the pilcrow (20) and the section sign (21), which keyboards have.
bool IsTypeableCode(int code) { return (code >= 0x20 && code != 0x7F) || code == 20 || code == 21; }

Step TakeUtf8(std::string_view bytes, PcKey& key) {
  std::size_t length = Utf8Length(static_cast<unsigned char>(bytes[0]));
  if (length == 0) return {Decoded::Refused, 1, false};
  for (std::size_t at = 1; at < length; ++at) {
    if (at == bytes.size()) return Waiting();
    if (!IsUtf8Continuation(bytes[at])) return {Decoded::Refused, at, false};
  }
  char32_t character = DecodeUtf8(bytes.substr(0, length));
  constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
  int code = character < Smallest[length] ? -1 : Cp437FromUnicode(character);
  if (!IsTypeableCode(code)) return {Decoded::Refused, length, false};
  key = PcKey::Ordinary(static_cast<std::uint8_t>(code));
  return {Decoded::Key, length, false};
}

Step TakeControlOrCharacter(unsigned char byte, PcKey& key) {
  switch (byte) {
    case 0:
      return Dropped(1);
    case 3:
      key = PcKey::BreakKey();
      break;
    case 10:
      key = PcKey::Ordinary(13);
      break;
    case 127:
      key = PcKey::Ordinary(8);
      break;
    default:
      key = PcKey::Ordinary(byte);
      break;
  }
  return {Decoded::Key, 1, false};
}

Step TakeFront(std::string_view bytes, PcKey& key) {
  auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte == 0x1B) return TakeEscape(bytes, key);
  if (byte >= 0x80) return TakeUtf8(bytes, key);
  return TakeControlOrCharacter(byte, key);
}

// Drops the bytes of an overlong sequence up to its final byte; false while
// its end has not come yet.
bool SkipOverlongSequence(KeyDecoder& decoder) {
  std::size_t at = 0;
  while (at < decoder.pending.size() && IsParameterByte(static_cast<unsigned char>(decoder.pending[at])))
    ++at;
  if (at == decoder.pending.size()) {
    decoder.pending.clear();
    return false;
  }
  if (IsFinalByte(static_cast<unsigned char>(decoder.pending[at]))) ++at;
  decoder.pending.erase(0, at);
  decoder.skippingSequence = false;
  return true;
}

bool TimedOut(const KeyDecoder& decoder, Millis now) { return now - decoder.lastFeed >= EscapeWaitMillis; }

// The front is still arriving and its time is up: a lone ESC is the Esc
// key, anything longer is a broken sequence or character.
Decoded GiveUpWaiting(KeyDecoder& decoder, PcKey& key) {
  bool loneEscape = decoder.pending.size() == 1 && decoder.pending[0] == Escape;
  bool brokenCharacter = static_cast<unsigned char>(decoder.pending[0]) >= 0x80;
  decoder.pending.clear();
  if (loneEscape) key = PcKey::Ordinary(27);
  if (loneEscape) return Decoded::Key;
  return brokenCharacter ? Decoded::Refused : Decoded::Nothing;
}

}  // namespace

void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, Millis now) {
  decoder.pending.append(bytes);
  decoder.lastFeed = now;
}

Decoded NextDecodedKey(KeyDecoder& decoder, Millis now, PcKey& key) {
  while (true) {
    if (decoder.skippingSequence) {
      if (!SkipOverlongSequence(decoder)) {
        if (TimedOut(decoder, now)) decoder.skippingSequence = false;
        return Decoded::Nothing;
      }
    }
    if (decoder.pending.empty()) return Decoded::Nothing;
    Step step = TakeFront(decoder.pending, key);
    if (step.waiting) {
      if (decoder.pending.size() > LongestSequence) {
        decoder.pending.clear();
        decoder.skippingSequence = true;
        continue;
      }
      return TimedOut(decoder, now) ? GiveUpWaiting(decoder, key) : Decoded::Nothing;
    }
    decoder.pending.erase(0, step.consumed);
    if (step.result != Decoded::Nothing) return step.result;
  }
}

Millis MillisUntilKeyTimeout(const KeyDecoder& decoder, Millis now) {
  if (decoder.pending.empty() && !decoder.skippingSequence) return -1;
  Millis left = decoder.lastFeed + EscapeWaitMillis - now;
  return left > 0 ? left : 0;
}

void ClearKeyDecoder(KeyDecoder& decoder) { decoder = KeyDecoder{}; }
