// The Windows console's key events to PC keys. Pure: an event as its input
// record carries it goes in, nothing here reads the console.
#pragma once

#include <cstdint>

#include "console/device.h"

// The control-key state bits of a console key event.
namespace ControlKey {
inline constexpr std::uint32_t RightAlt = 0x01;
inline constexpr std::uint32_t LeftAlt = 0x02;
inline constexpr std::uint32_t RightCtrl = 0x04;
inline constexpr std::uint32_t LeftCtrl = 0x08;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Alt = RightAlt | LeftAlt;
inline constexpr std::uint32_t Ctrl = RightCtrl | LeftCtrl;
}  // namespace ControlKey

// The virtual-key codes the translation looks at.
namespace VirtualKey {
inline constexpr std::uint16_t Back = 0x08;
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Return = 0x0D;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t Prior = 0x21;
inline constexpr std::uint16_t Next = 0x22;
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F12 = 0x7B;
}  // namespace VirtualKey

struct ConsoleKeyEvent {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // the UTF-16 unit typed; 0 for a key without one
  std::uint32_t controlKeys = 0;
};

enum class KeyMeaning : std::uint8_t {
  Nothing,  // a release, a modifier alone, Alt with a character
  Key,
  Refused,  // a typed character code page 437 does not have; met with a beep
};

KeyMeaning TranslateKeyEvent(const ConsoleKeyEvent& event, PcKey& key);
