// Terminal input bytes to PC keys. Pure: bytes and the time they came are
// handed in; nothing here reads the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/device.h"

using Millis = std::int64_t;

// How long an escape sequence may take to arrive whole. A lone ESC with
// nothing after it for this long is the Esc key.
inline constexpr Millis EscapeWaitMillis = 50;

struct KeyDecoder {
  std::string pending;  // bytes not yet decoded
  Millis lastFeed = 0;
  // Inside an overlong escape sequence: its bytes are dropped up to its end.
  bool skippingSequence = false;
};

enum class Decoded : std::uint8_t {
  Nothing,  // no key yet: nothing waiting, or a sequence still arriving
  Key,
  Refused,  // a typed character the console cannot show; meet it with a beep
};

void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, Millis now);
Decoded NextDecodedKey(KeyDecoder& decoder, Millis now, PcKey& key);
// How long until a sequence still arriving is given up; -1 when none is.
Millis MillisUntilKeyTimeout(const KeyDecoder& decoder, Millis now);
void ClearKeyDecoder(KeyDecoder& decoder);
