/*
 * Applies one key at a time to a line being typed, whose text, position and insert mode are all
 * held in the TypedLineEdit passed in. Ordinary keys type, erase or enter, while extended keys are
 * tried as moves first and then as erasures or the insert toggle. The handlers count on the
 * position lying between 0 and the length of the text, and keep it there. The outcome tells the
 * caller whether the key was applied, was refused or ended the line.
 */
#include "console/screen/typed_edit.h"

#include <algorithm>

#include "console/console.h"

namespace {
constexpr std::uint8_t BackspaceKey = 8;
constexpr std::uint8_t TabKey = 9;
constexpr std::uint8_t EnterKey = 13;
constexpr std::uint8_t EscapeKey = 27;
constexpr std::size_t TabWidth = 8;

bool TypeCharacter(TypedLineEdit& edit, char character) {
  // Overtyping leaves the length alone, so it still works on a line that is at the limit. At the
  // end of the text there is nothing to replace, and the character is added in either mode.
  if (edit.position < edit.text.size() && !edit.insertMode) {
    edit.text[edit.position++] = character;
    return true;
  }
  if (edit.text.size() >= TypedLineLimit) return false;
  edit.text.insert(edit.position++, 1, character);
  return true;
}

// Blanks up to the next stop, counted from the start of the line.
EditOutcome TypeTab(TypedLineEdit& edit) {
  // Types at least one blank: from position 5 three blanks reach 8, and from 8 eight more reach
  // 16. If the line fills up on the way, the blanks already typed stay although the key is
  // refused.
  do
    if (!TypeCharacter(edit, ' ')) return EditOutcome::Refused;
  while (edit.position % TabWidth != 0);
  return EditOutcome::Applied;
}

void EraseBeforePosition(TypedLineEdit& edit) {
  if (edit.position == 0) return;
  // The position steps back first, so that it names the character to erase.
  edit.text.erase(--edit.position, 1);
}

void EraseAtPosition(TypedLineEdit& edit) {
  if (edit.position < edit.text.size()) edit.text.erase(edit.position, 1);
}

void EraseLine(TypedLineEdit& edit) {
  edit.text.clear();
  edit.position = 0;
}

// Needs a position above 0, as BlankAt needs one below the length; the loops test that first.
bool BlankBefore(const TypedLineEdit& edit) { return edit.text[edit.position - 1] == ' '; }
bool BlankAt(const TypedLineEdit& edit) { return edit.text[edit.position] == ' '; }

// To the start of this word, or of the one before when already there.
void MoveWordLeft(TypedLineEdit& edit) {
  while (edit.position > 0 && BlankBefore(edit)) --edit.position;
  while (edit.position > 0 && !BlankBefore(edit)) --edit.position;
}

// To the start of the next word, or to the end of the line.
void MoveWordRight(TypedLineEdit& edit) {
  while (edit.position < edit.text.size() && !BlankAt(edit)) ++edit.position;
  while (edit.position < edit.text.size() && BlankAt(edit)) ++edit.position;
}

// These keys change nothing in the line, but count as applied rather than refused.
bool IsFunctionKey(std::uint8_t scanCode) {
  return (scanCode >= ScanCode::F1 && scanCode <= ScanCode::F10) || scanCode == ScanCode::F11 ||
         scanCode == ScanCode::F12;
}

EditOutcome ApplyOrdinaryKey(TypedLineEdit& edit, std::uint8_t code) {
  switch (code) {
    case EnterKey:
      return EditOutcome::Entered;
    case TabKey:
      return TypeTab(edit);
    case BackspaceKey:
      EraseBeforePosition(edit);
      return EditOutcome::Applied;
    case EscapeKey:
      EraseLine(edit);
      return EditOutcome::Applied;
    default:
      break;
  }
  // Other control keys have no meaning in a typed line.
  if (code < ' ') return EditOutcome::Refused;
  return TypeCharacter(edit, static_cast<char>(code)) ? EditOutcome::Applied : EditOutcome::Refused;
}

// False when the key is not one that moves the position.
bool MoveEditPosition(TypedLineEdit& edit, std::uint8_t scanCode) {
  std::size_t& position = edit.position;
  switch (scanCode) {
    case ScanCode::Left:
      // The position is unsigned, so taking 1 from 0 would wrap round instead of going negative.
      position = position > 0 ? position - 1 : 0;
      break;
    case ScanCode::Right:
      position = std::min(position + 1, edit.text.size());
      break;
    case ScanCode::Home:
      position = 0;
      break;
    case ScanCode::End:
      position = edit.text.size();
      break;
    case ScanCode::CtrlLeft:
      MoveWordLeft(edit);
      break;
    case ScanCode::CtrlRight:
      MoveWordRight(edit);
      break;
    default:
      return false;
  }
  return true;
}

EditOutcome ApplyExtendedKey(TypedLineEdit& edit, std::uint8_t scanCode) {
  // Moves come first; only a scan code that is not a move reaches the switch below.
  if (MoveEditPosition(edit, scanCode)) return EditOutcome::Applied;
  switch (scanCode) {
    case ScanCode::CtrlEnd:
      // The position is never past the end, so this can only shorten the text.
      edit.text.resize(edit.position);
      break;
    case ScanCode::Delete:
      EraseAtPosition(edit);
      break;
    case ScanCode::Insert:
      edit.insertMode = !edit.insertMode;
      break;
    default:
      return IsFunctionKey(scanCode) ? EditOutcome::Applied : EditOutcome::Refused;
  }
  return EditOutcome::Applied;
}
}  // namespace

EditOutcome ApplyEditKey(TypedLineEdit& edit, PcKey key) {
  if (key.kind == KeyKind::Ordinary) return ApplyOrdinaryKey(edit, key.code);
  if (key.kind == KeyKind::Extended) return ApplyExtendedKey(edit, key.code);
  // The break key and an empty poll leave the line as it is and are not refused, so a caller that
  // must act on a break has to look at the key itself.
  return EditOutcome::Applied;
}
