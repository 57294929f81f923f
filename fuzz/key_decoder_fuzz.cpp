// Arbitrary terminal input through the key decoder, whole and cut into
// pieces that arrive within the escape wait: the same keys either way, and
// a known sequence, however it is cut, is its one key.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace {

struct Event {
  Decoded result;
  PcKey key;
  bool operator==(const Event&) const = default;
};

void TakeAll(KeyDecoder& decoder, Millis now, std::vector<Event>& events) {
  PcKey key;
  for (Decoded result; (result = NextDecodedKey(decoder, now, key)) != Decoded::Nothing;) {
    events.push_back({result, result == Decoded::Key ? key : PcKey{}});
    if (events.size() > 1'000'000) std::abort();  // a decoder that never ends
  }
}

std::vector<Event> DecodeWhole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<Event> events;
  FeedKeyBytes(decoder, bytes, 0);
  TakeAll(decoder, 0, events);
  TakeAll(decoder, 1000, events);
  if (!decoder.pending.empty()) std::abort();  // bytes left over
  return events;
}

// Cuts are taken from `plan`: each byte gives a piece length and a delay
// shorter than the escape wait.
std::vector<Event> DecodeInPieces(std::string_view bytes, std::string_view plan) {
  KeyDecoder decoder;
  std::vector<Event> events;
  Millis now = 0;
  for (std::size_t at = 0, step = 0; at < bytes.size(); ++step) {
    auto choice = plan.empty() ? 1u : static_cast<unsigned char>(plan[step % plan.size()]);
    std::size_t length = std::min<std::size_t>(1 + choice % 7, bytes.size() - at);
    now += static_cast<Millis>(choice % EscapeWaitMillis);
    FeedKeyBytes(decoder, bytes.substr(at, length), now);
    TakeAll(decoder, now, events);
    at += length;
  }
  TakeAll(decoder, now + 1000, events);
  return events;
}

constexpr std::array<std::string_view, 8> KnownSequences = {"\033[A",  "\033OB",     "\033[1;5D", "\033[5~",
                                                            "\033[[A", "\033[24;3~", "\033Od",    "\033[8^"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t planLength = std::min<std::size_t>(static_cast<unsigned char>(all[0]) % 16, size - 1);
  std::string_view plan = all.substr(1, planLength);
  std::string_view bytes = all.substr(1 + planLength);

  if (DecodeWhole(bytes) != DecodeInPieces(bytes, plan)) std::abort();

  std::string_view known = KnownSequences[static_cast<unsigned char>(all[0]) % KnownSequences.size()];
  std::vector<Event> events = DecodeInPieces(known, bytes);
  if (events.size() != 1 || events[0].result != Decoded::Key || events[0].key.kind != KeyKind::Extended)
    std::abort();
  return 0;
}
