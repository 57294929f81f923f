// Keys from the Windows console: its key events, turned into PC keys.
#include <algorithm>
#include <array>

#include "console/stop/break_signal.h"
#include "console/stop/signal_wake.h"
#include "console/stop/signal_wake_windows.h"
#include "console/wincon/key_events.h"
#include "console/wincon/wincon_device.h"

static_assert(ControlKey::RightAlt == RIGHT_ALT_PRESSED && ControlKey::LeftAlt == LEFT_ALT_PRESSED &&
              ControlKey::RightCtrl == RIGHT_CTRL_PRESSED && ControlKey::LeftCtrl == LEFT_CTRL_PRESSED &&
              ControlKey::Shift == SHIFT_PRESSED);
static_assert(VirtualKey::Back == VK_BACK && VirtualKey::Tab == VK_TAB && VirtualKey::Return == VK_RETURN &&
              VirtualKey::Escape == VK_ESCAPE && VirtualKey::Prior == VK_PRIOR &&
              VirtualKey::Next == VK_NEXT && VirtualKey::End == VK_END && VirtualKey::Home == VK_HOME &&
              VirtualKey::Left == VK_LEFT && VirtualKey::Up == VK_UP && VirtualKey::Right == VK_RIGHT &&
              VirtualKey::Down == VK_DOWN && VirtualKey::Insert == VK_INSERT &&
              VirtualKey::Delete == VK_DELETE && VirtualKey::F1 == VK_F1 && VirtualKey::F12 == VK_F12);

namespace {

// A polling caller waits this long for a key, so it does not spin.
constexpr DWORD PollMillis = 15;

ConsoleKeyEvent KeyEventOf(const KEY_EVENT_RECORD& record) {
  return {record.bKeyDown != 0, record.wVirtualKeyCode, static_cast<char16_t>(record.uChar.UnicodeChar),
          record.dwControlKeyState};
}

// A key held down comes as one event with a count of its repeats.
void TakeKeyEvent(const KEY_EVENT_RECORD& record) {
  PcKey key;
  switch (TranslateKeyEvent(KeyEventOf(record), key)) {
    case KeyMeaning::Key:
      for (WORD count = 0; count < std::max<WORD>(record.wRepeatCount, 1); ++count)
        Console.keys.push_back(key);
      break;
    case KeyMeaning::Refused:
      SoundBell();
      break;
    case KeyMeaning::Nothing:
      break;
  }
}

void TakeInputRecord(const INPUT_RECORD& record) {
  if (record.EventType == KEY_EVENT) TakeKeyEvent(record.Event.KeyEvent);
  if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) Console.redrawRequested = true;
}

// Reads the events waiting, without blocking when there are none.
void ReadWaitingEvents() {
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(Console.input, &waiting) == 0 || waiting == 0) return;
  std::array<INPUT_RECORD, 64> records{};
  DWORD count = 0;
  if (ReadConsoleInputW(Console.input, records.data(), static_cast<DWORD>(records.size()), &count) == 0)
    return;
  for (DWORD index = 0; index < count; ++index) TakeInputRecord(records[index]);
}

// Waits up to `timeout` ms for input or the break.
void AwaitInput(DWORD timeout) {
  std::array<HANDLE, 2> watched = {Console.input, SignalWakeEvent()};
  DWORD ready = WaitForMultipleObjects(watched[1] == nullptr ? 1 : 2, watched.data(), FALSE, timeout);
  if (ready == WAIT_OBJECT_0) ReadWaitingEvents();
  if (ready == WAIT_OBJECT_0 + 1) DrainSignalWakes();
  if (ready == WAIT_FAILED) EndOnLostConsole();
}

bool TakeQueuedKey(PcKey& key) {
  if (Console.keys.empty()) return false;
  key = Console.keys.front();
  Console.keys.pop_front();
  return true;
}

}  // namespace

void StartConsoleInput() {
  WaitForSingleObject(Console.input, 0);
  DWORD waiting = 0;
  GetNumberOfConsoleInputEvents(Console.input, &waiting);
}

PcKey ReadDeviceKey(KeyWait wait) {
  // Every key wait shows the model exactly.
  ShowScreen(ShowWhen::Now);
  PcKey key;
  for (bool polled = false;; polled = true) {
    if (TakeBreakRequest()) return PcKey::BreakKey();
    if (TakeQueuedKey(key)) return key;
    if (wait == KeyWait::NoWait && polled) return {};
    AwaitInput(wait == KeyWait::NoWait ? PollMillis : INFINITE);
    ShowScreen(ShowWhen::Now);  // redrawn at once after a resize
  }
}

void DropTypedAheadKeys() {
  FlushConsoleInputBuffer(Console.input);
  Console.keys.clear();
}

void SoundBell() {
  DWORD written = 0;
  WriteConsoleW(Console.output, L"\a", 1, &written, nullptr);
}
