// The console device of the test build: keys come from a script.
#include <cstdio>
#include <deque>

#include "console/console.h"
#include "console/device.h"
#include "test_console.h"

namespace {
// The initial values are the fresh state: ResetTestConsole assigns a new TestDevice, so a field
// added here is reset with the others.
struct TestDevice {
  std::deque<PcKey> keys;
  int beeps = 0;
  int exactShows = 0;
  bool redirected = false;
  bool open = false;
  // Polls in a row that found no key; a delivered key sets it back to 0.
  int emptyPolls = 0;
};
TestDevice Device;
}  // namespace

// The colours are set before the clearing, so that the screen is cleared under the normal ones and
// not those of an earlier test.
void ResetTestConsole() {
  Device = TestDevice{};
  SetColours(7, 0, 0);
  ClearScreen();
}

void QueueKey(PcKey key) { Device.keys.push_back(key); }
void QueueKeys(std::initializer_list<PcKey> keys) {
  for (PcKey key : keys) QueueKey(key);
}
void QueueTyping(std::string_view text) {
  // The cast keeps bytes above 127 positive where char is signed: '\xE1' is queued as 225, not
  // -31.
  for (char c : text) QueueKey(PcKey::Ordinary(static_cast<std::uint8_t>(c)));
}
std::size_t KeysLeft() { return Device.keys.size(); }
int BeepCount() { return Device.beeps; }
int ExactShowCount() { return Device.exactShows; }
void SetConsoleRedirected(bool redirected) { Device.redirected = redirected; }

std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column)
    text += static_cast<char>(ReadScreenChar(row, column));
  return text;
}

// Turns inclusive 1-based columns into an offset and a length: columns 3 to 5 are offset 2, length
// 3.
std::string ScreenCells(int row, int first, int last) {
  return ScreenRowText(row).substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1));
}

std::string ScreenRowAttributes(int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", ReadScreenAttribute(row, column));
    // The blank goes before each pair but the first, so a row has 80 pairs and 79 blanks, with
    // none at the end.
    if (column > 1) text += ' ';
    text += pair;
  }
  return text;
}

std::vector<std::string> ScreenText() {
  std::vector<std::string> rows;
  for (int row = 1; row <= ScreenRows; ++row) rows.push_back(ScreenRowText(row));
  return rows;
}

void OpenConsoleDevice() { Device.open = true; }
void CloseConsoleDevice() { Device.open = false; }
bool ConsoleDeviceIsOpen() { return Device.open; }
void RestoreConsoleAtOnce() {}

void ShowScreen(ShowWhen when) {
  if (when == ShowWhen::Now) ++Device.exactShows;
}

PcKey ReadDeviceKey(KeyWait wait) {
  // A program polling without end on an empty script would never finish.
  constexpr int PollsBeforeGivingUp = 1000;
  // With the script empty, a blocking wait throws at once. A poll gets the empty key 999 times,
  // and the 1000th poll in a row throws.
  if (Device.keys.empty()) {
    if (wait == KeyWait::NoWait && ++Device.emptyPolls < PollsBeforeGivingUp) return {};
    throw KeyScriptExhausted{};
  }
  Device.emptyPolls = 0;
  PcKey key = Device.keys.front();
  Device.keys.pop_front();
  return key;
}

// Does nothing, so that keys queued in advance for a later wait stay in the script.
void DropTypedAheadKeys() {}
void SoundBell() { ++Device.beeps; }
bool ConsoleIsRedirected() { return Device.redirected; }
