// Arbitrary bytes as keys for the typed line, as a line for the item rule,
// and as text for WriteText: nothing may crash, and what comes back holds
// only what was typed.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen/screen_model.h"
#include "console/screen/typed_item.h"
#include "console/stop/errors.h"
#include "test_console.h"

namespace {
constexpr std::uint8_t BreakByte = 3;  // Ctrl-C

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckItem(std::string_view line) {
  std::string item;
  if (TakeTypedItem(line, item)) Require(line.find(item) != std::string_view::npos);
}

// Bytes become keys: 0 and the byte after it an extended key, 3 the break
// key, any other byte an ordinary key. Returns the ordinary keys' bytes.
std::string QueueKeysFrom(std::string_view bytes) {
  std::string typed;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0 && i + 1 < bytes.size()) {
      QueueKey(PcKey::Extended(static_cast<std::uint8_t>(bytes[++i])));
    } else if (byte == BreakByte) {
      QueueKey(PcKey::BreakKey());
    } else {
      QueueKey(PcKey::Ordinary(byte));
      typed += static_cast<char>(byte);
    }
  }
  return typed;
}

// Every character but a blank (which Tab makes) was typed at least as often.
void CheckNothingInvented(const std::string& result, const std::string& typed) {
  Require(result.size() <= 255);
  std::array<std::size_t, 256> left{};
  for (char c : typed) ++left[static_cast<std::uint8_t>(c)];
  for (char c : result) {
    if (c == ' ') continue;
    Require(left[static_cast<std::uint8_t>(c)]-- > 0);
  }
}

void CheckCursor() {
  Require(Screen.cursorRow >= 1 && Screen.cursorRow <= ScreenRows);
  Require(Screen.cursorColumn >= 1 && Screen.cursorColumn <= ScreenColumns);
  Require(!Screen.wrapPending || Screen.cursorColumn == ScreenColumns);
}

void TypeLine(std::string_view bytes) {
  std::string typed = QueueKeysFrom(bytes);
  try {
    std::string result = ReadTypedLine();
    CheckNothingInvented(result, typed);
    Require(!Screen.cursorVisible);
  } catch (const KeyScriptExhausted&) {
  } catch (const ProgramExit&) {
  }
  CheckCursor();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ResetTestConsole();
  // A break then ends without the stop's pause and key wait.
  SetConsoleRedirected(true);
  CheckItem(bytes);
  PlaceCursor(1 + data[0] % ScreenRows, 1 + data[1] % ScreenColumns);
  TypeLine(bytes.substr(2));
  WriteText(bytes.substr(2), NoLineEnd);
  CheckCursor();
  return 0;
}
