// The console device: where the screen model is shown and where keys come
// from. Three implementations, one chosen at link time: a terminal on Linux
// (console/terminal/terminal_*.cpp, in hex2kit), the Windows console
// (console/wincon/wincon_*.cpp, in hex2kit.exe) and the scripted test console
// (tests/support/test_device.cpp, in the tests, the fuzz targets and the
// benchmarks).
//
// Open and close the device; show the model (ShowScreen); read a key, drop
// those typed ahead, sound the bell; put the host console back at once from
// a signal handler; tell whether standard input or output is redirected.
#pragma once

#include <cstdint>

enum class KeyKind : std::uint8_t { None, Ordinary, Extended, Break };

// One key as the PC keyboard delivers it. `code` is the character of an
// ordinary key or the scan code of an extended one. Break is Ctrl-C (or
// SIGINT from outside), the host's break key.
struct PcKey {
  KeyKind kind = KeyKind::None;
  std::uint8_t code = 0;

  static constexpr PcKey Ordinary(std::uint8_t character) { return {KeyKind::Ordinary, character}; }
  static constexpr PcKey Extended(std::uint8_t scanCode) { return {KeyKind::Extended, scanCode}; }
  static constexpr PcKey BreakKey() { return {KeyKind::Break, 0}; }
  friend constexpr bool operator==(PcKey, PcKey) = default;
};

enum class KeyWait : std::uint8_t { NoWait, Wait };
enum class ShowWhen : std::uint8_t { WhenDue, Now };

// Takes over the host console for the screen; ends the run with a message
// when it cannot (a terminal or console smaller than 80 x 24).
void OpenConsoleDevice();
// Puts the host console back as it was found. Safe to call more than once.
void CloseConsoleDevice();
bool ConsoleDeviceIsOpen();
// Puts the host console back at once, from a signal handler about to end
// the process. Async-signal-safe.
void RestoreConsoleAtOnce();

// Brings the host up to date with the screen model: at once (key waits, the
// end), or only when the last update is old enough (during long output).
void ShowScreen(ShowWhen when);

// The next key; KeyKind::None when there is none and `wait` is NoWait.
PcKey ReadDeviceKey(KeyWait wait);
// Drops every key typed ahead.
void DropTypedAheadKeys();
void SoundBell();

// True when standard input or standard output is not the terminal.
bool ConsoleIsRedirected();
