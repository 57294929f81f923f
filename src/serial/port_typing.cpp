// Typing a text one character at a time, each after the kit's echo of the
// one before or a pause.
#include "serial/port_typing.h"

#include <algorithm>
#include <chrono>

#include "serial/port_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait on the port before looking for a stop (on the screen,
// Ctrl-C comes as a key, not as a signal).
constexpr int SliceMillis = 50;

bool StopAsked(const Typist& typist) { return typist.stopAsked && typist.stopAsked(); }

int MillisSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

PortRead WriteCharacter(char character, const Typist& typist, PortOutcome& outcome) {
  for (;;) {
    if (StopAsked(typist)) return PortRead::Stopped;
    const std::ptrdiff_t taken = WriteToPort(&character, 1, outcome);
    if (taken < 0) return PortRead::LineLost;
    if (taken > 0) return PortRead::Bytes;
    const PortWait wait = AwaitPort(PortEvent::Room, SliceMillis, outcome);
    if (wait == PortWait::Stopped) return PortRead::Stopped;
    if (wait == PortWait::LineLost) return PortRead::LineLost;
  }
}

// The kit's echo of the character just typed: Bytes when one came (any
// byte: a kit may echo a letter in upper case), TimedOut when none did.
PortRead AwaitEchoOfCharacter(const Typist& typist, PortOutcome& outcome) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (StopAsked(typist)) return PortRead::Stopped;
    const int left = TypedEchoMillis - MillisSince(start);
    char echoed = 0;
    const PortRead read = ReadPortByte(echoed, std::clamp(left, 0, SliceMillis), outcome);
    if (read != PortRead::TimedOut || left <= 0) return read;
  }
}

PortRead Pause(const Typist& typist, int millis, PortOutcome& outcome) {
  const Clock::time_point start = Clock::now();
  for (int left = millis; left > 0; left = millis - MillisSince(start)) {
    if (StopAsked(typist)) return PortRead::Stopped;
    const PortWait wait = AwaitPort(PortEvent::Time, std::min(left, SliceMillis), outcome);
    if (wait == PortWait::Stopped) return PortRead::Stopped;
    if (wait == PortWait::LineLost) return PortRead::LineLost;
  }
  return PortRead::Bytes;
}

PortRead SetAside(PortOutcome& outcome) {
  std::string arrived;
  return SetAsideArrivedInput(arrived, outcome);
}

}  // namespace

TypedText TypeAtKit(std::string_view text, Typist& typist, PortOutcome& outcome) {
  TypedText typed;
  for (const char character : text) {
    typed.end = SetAside(outcome);
    if (typed.end == PortRead::Bytes) typed.end = WriteCharacter(character, typist, outcome);
    if (typed.end != PortRead::Bytes) return typed;
    if (typist.kitEchoes) {
      const PortRead echo = AwaitEchoOfCharacter(typist, outcome);
      if (echo == PortRead::Bytes) ++typed.echoed;
      if (echo == PortRead::TimedOut) typist.kitEchoes = false;
      if (echo == PortRead::Stopped || echo == PortRead::LineLost) typed.end = echo;
    }
    const int pause = typist.kitEchoes ? typist.charDelay : std::max(typist.charDelay, LeastTypingGapMillis);
    if (typed.end == PortRead::Bytes) typed.end = Pause(typist, pause, outcome);
    if (typed.end != PortRead::Bytes) return typed;
  }
  return typed;
}

PortRead AwaitKitQuiet(Typist& typist, int quiet, int millis, PortOutcome& outcome) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (StopAsked(typist)) return PortRead::Stopped;
    const int left = millis - MillisSince(start);
    const PortRead read = ReadOnPort(std::clamp(left, 0, quiet), outcome);
    const PortRead setAside = SetAside(outcome);
    if (read == PortRead::Stopped || read == PortRead::LineLost) return read;
    if (setAside != PortRead::Bytes) return setAside;
    if (read == PortRead::TimedOut || left <= 0) return PortRead::TimedOut;
  }
}
