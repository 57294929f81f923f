/*
 * Translates code page 437 bytes to Unicode, UTF-8 and ASCII by table, and Unicode back to bytes
 * by searching the same table. The UTF-8 table is computed from CodePoints at compile time, so a
 * glyph changed there changes in both directions, while AsciiForms has to be kept in step by hand.
 * For input in UTF-8, Utf8Length tells how many bytes to gather, IsUtf8Continuation checks those
 * after the lead, and DecodeUtf8 gives the character to look up with Cp437FromUnicode.
 */
#include "console/code_page_437.h"

#include <array>
#include <string_view>

namespace {

// The Unicode character of each code page 437 byte; 0 shows as a blank.
constexpr std::array<char32_t, 256> CodePoints = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',  U'◘', U'○', U'◙', U'♂', U'♀',  U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',  U'↑', U'↓', U'→', U'←', U'∟',  U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',  U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':', U';', U'<',  U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J', U'K', U'L',  U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j', U'k', U'l',  U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z', U'{', U'|',  U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',  U'ê', U'ë', U'è', U'ï', U'î',  U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',  U'ÿ', U'Ö', U'Ü', U'¢', U'£',  U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼',  U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',  U'╕', U'╣', U'║', U'╗', U'╝',  U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',  U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',  U'╪', U'┘', U'┌', U'█', U'▄',  U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',  U'Φ', U'Θ', U'Ω', U'δ', U'∞',  U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',  U'°', U'∙', U'·', U'√', U'ⁿ',  U'²', U'■', U'\u00A0',
};

// ASCII look-alikes, sixteen codes a line: box drawing as + - | =, arrows as
// ^ v < >, letters without their accents.
constexpr std::string_view AsciiForms =
    " oo?*??*#o#????*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~?"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--?\?!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";
static_assert(AsciiForms.size() == 256);

struct Utf8Form {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

// Three bytes are the most it writes, enough for the table, whose characters all lie below 10000h.
// For example, é (E9h) becomes C3 A9 and █ (2588h) becomes E2 96 88.
constexpr Utf8Form EncodeUtf8(char32_t c) {
  Utf8Form form;
  auto put = [&form](char32_t bits) { form.bytes[form.length++] = static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return form;
}

constexpr std::array<Utf8Form, 256> BuildUtf8Forms() {
  std::array<Utf8Form, 256> forms{};
  for (std::size_t code = 0; code < forms.size(); ++code) forms[code] = EncodeUtf8(CodePoints[code]);
  return forms;
}

constexpr std::array<Utf8Form, 256> Utf8Forms = BuildUtf8Forms();

// Characters a keyboard may send for a glyph the table gives another form of.
struct Alias {
  char32_t character;
  std::uint8_t code;
};
// Searched after the table: Greek β gives the code of ß, 225, and Greek μ that of the micro sign,
// 230.
constexpr std::array<Alias, 3> Aliases = {{{U'β', 225}, {U'μ', 230}, {U'Ω', 234}}};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return CodePoints[code]; }

// The view points into the constant table, so it stays valid for the whole run.
std::string_view Cp437ToUtf8(std::uint8_t code) {
  const Utf8Form& form = Utf8Forms[code];
  return {form.bytes.data(), form.length};
}

// Every form is printable, so codes below 32 don't reach the terminal as control characters.
char Cp437ToAscii(std::uint8_t code) { return AsciiForms[code]; }

int Cp437FromUnicode(char32_t character) {
  // ASCII stands for itself, control characters included: 13 stays 13 and is not taken for the
  // glyph ♪.
  if (character < 0x80) return static_cast<int>(character);
  for (std::size_t code = 0x80; code < CodePoints.size(); ++code)
    if (CodePoints[code] == character) return static_cast<int>(code);
  // The glyphs of the control codes: ☺ gives 1. Code 0 is left out, as its blank is the space
  // already answered above.
  for (std::size_t code = 1; code < 0x20; ++code)
    if (CodePoints[code] == character) return static_cast<int>(code);
  if (CodePoints[0x7F] == character) return 0x7F;
  for (const Alias& alias : Aliases)
    if (alias.character == character) return alias.code;
  return -1;
}

// C0 and C1 could start only overlong forms, and F5 and above only values past 10FFFFh. E0 and F0
// can still lead an overlong form, which the length alone doesn't show.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

char32_t DecodeUtf8(std::string_view bytes) {
  // The shift leaves the lead's own bits: mask 1Fh for two bytes, 0Fh for three, 07h for four. E2
  // 98 BA gives 2, then 98h, then 263Ah (☺). A single ASCII byte must not come here: mask 3Fh
  // would turn 61h into 21h.
  char32_t character = static_cast<unsigned char>(bytes[0]) & (0x7F >> bytes.size());
  for (std::size_t at = 1; at < bytes.size(); ++at)
    character = (character << 6) | (static_cast<unsigned char>(bytes[at]) & 0x3F);
  return character;
}
