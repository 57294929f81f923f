// The session's console on Windows: key events read raw with
// ReadConsoleInputW, the kit's text written with WriteConsoleW (with virtual
// terminal processing where the console has it), the port looked at between
// short waits on the console's input.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "console/stop/put_back.h"
#include "console/stop/signal_owner.h"
#include "console/stop/signal_owner_windows.h"
#include "serial/serial_port.h"
#include "talk/talk_console.h"

namespace {

// How long one wait on the keys lasts before the port is looked at again.
constexpr DWORD SliceMillis = 2;

struct FoundModes {
  bool changed = false;
  DWORD input = 0;
  DWORD output = 0;
};
FoundModes Found;
bool InputEnded = false;
// Ctrl-C that came as a control event, for the kit ahead of the keys read.
int CtrlCTyped = 0;
// The first half of a character outside the Basic Multilingual Plane.
wchar_t HighSurrogate = 0;

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
bool InputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(Input(), &mode) != 0;
}

bool KitHasSent() {
  const std::intptr_t port = PortHostHandle();
  if (port == -1) return false;
  DWORD errors = 0;
  COMSTAT status{};
  // A port that cannot say is gone: the read finds out and says so.
  if (ClearCommError(reinterpret_cast<HANDLE>(port), &errors, &status) == 0) return true;
  return status.cbInQue > 0;
}

bool IsTypedKey(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
         record.Event.KeyEvent.uChar.UnicodeChar != 0;
}

// True when a key waits; other console events (focus, mouse, size) are let go.
bool KeyWaits() {
  INPUT_RECORD record{};
  DWORD count = 0;
  while (PeekConsoleInputW(Input(), &record, 1, &count) != 0 && count == 1) {
    if (IsTypedKey(record)) return true;
    ReadConsoleInputW(Input(), &record, 1, &count);
  }
  return false;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A key's character as UTF-8; the two halves of a surrogate pair come as
// two key events.
void AppendTyped(std::string& text, wchar_t character) {
  const auto unit = static_cast<char32_t>(character);
  if (unit >= 0xD800 && unit < 0xDC00) {
    HighSurrogate = character;
    return;
  }
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (HighSurrogate != 0)
      AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(HighSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
    HighSurrogate = 0;
    return;
  }
  HighSurrogate = 0;
  AppendUtf8(text, unit);
}

bool CtrlCWaits() {
  CtrlCTyped += TakeCountedCtrlC();
  return CtrlCTyped > 0;
}

// Output as it comes, with virtual terminal processing where the console
// has it: an older console refuses the whole mode for that flag alone.
void SetShownMode(DWORD found) {
  const DWORD shown = found | ENABLE_PROCESSED_OUTPUT;
  if (SetConsoleMode(Output(), shown | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0)
    SetConsoleMode(Output(), shown);
}

}  // namespace

void OpenTalkConsole() {
  if (Found.changed || !InputIsConsole()) return;
  GetConsoleMode(Input(), &Found.input);
  GetConsoleMode(Output(), &Found.output);
  Found.changed = true;
  JoinPutBack(RestoreTalkConsoleAtOnce);
  // Ctrl-C is a key for the kit, not a break; no line editing, no echo.
  SetConsoleMode(Input(), Found.input & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT |
                                                            ENABLE_ECHO_INPUT));
  SetShownMode(Found.output);
  TakeCtrlCAsKey(true);
}

void CloseTalkConsole() {
  RestoreTalkConsoleAtOnce();
  LeavePutBack(RestoreTalkConsoleAtOnce);
}

void RestoreTalkConsoleAtOnce() {
  if (!Found.changed) return;
  TakeCtrlCAsKey(false);
  SetConsoleMode(Input(), Found.input);
  SetConsoleMode(Output(), Found.output);
  Found.changed = false;
}

TalkWake AwaitKitOrKeys(int millis) {
  if (InputEnded) return TalkWake::KeysEnded;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (StopRequested()) return TalkWake::Stopped;
    if (CtrlCWaits()) return TalkWake::Keys;
    if (KitHasSent()) return TalkWake::Kit;
    const bool console = InputIsConsole();
    if (WaitForSingleObject(Input(), SliceMillis) == WAIT_OBJECT_0 && (!console || KeyWaits()))
      return TalkWake::Keys;
    if (millis >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(millis)) return TalkWake::TimedOut;
  }
}

std::size_t ReadTypedBytes(char* buffer, std::size_t capacity) {
  if (InputEnded) return 0;
  if (!InputIsConsole()) {
    DWORD got = 0;
    if (ReadFile(Input(), buffer, static_cast<DWORD>(capacity), &got, nullptr) == 0 || got == 0)
      InputEnded = true;
    return got;
  }
  std::string typed(static_cast<std::size_t>(std::exchange(CtrlCTyped, 0)), '\x03');
  INPUT_RECORD record{};
  DWORD count = 0;
  // Room for a key held down and repeated, each at most four bytes.
  while (typed.size() + 4 * 16 <= capacity && KeyWaits() &&
         ReadConsoleInputW(Input(), &record, 1, &count) != 0) {
    const WORD repeats = std::clamp<WORD>(record.Event.KeyEvent.wRepeatCount, 1, 16);
    for (WORD repeat = 0; repeat < repeats; ++repeat)
      AppendTyped(typed, record.Event.KeyEvent.uChar.UnicodeChar);
  }
  const std::size_t given = std::min(typed.size(), capacity);
  typed.copy(buffer, given);
  return given;
}

// The console takes what it is given; so does a pipe, as it drains.
std::ptrdiff_t WriteSomeToConsole(std::string_view text) {
  DWORD written = 0;
  if (DWORD mode = 0; GetConsoleMode(Output(), &mode) == 0) {
    if (WriteFile(Output(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) == 0) return -1;
    return static_cast<std::ptrdiff_t>(written);
  }
  // Each byte as the character of its number: the text shown is ASCII but
  // for what --raw lets through.
  std::wstring wide;
  for (const char byte : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
  WriteConsoleW(Output(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  return static_cast<std::ptrdiff_t>(text.size());
}

// Writes here wait in the write itself: there is no room to look for.
TalkWake AwaitRoomOrKeys(int) { return StopRequested() ? TalkWake::Stopped : TalkWake::Room; }

void SayWithoutWaiting(std::string_view text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
