// The table of a kit's keys.
#include "profile/kit_keys.h"

namespace {

// A row's position is its key's number, so lookups index the table without searching. A new key
// needs its enumerator, a raised KitKeyCount and a row at the same position.
constexpr std::array<KitKeyInfo, KitKeyCount> Keys{{
    {KitKey::Port, "port", ValueKind::Word, ""},
    {KitKey::Baud, "baud", ValueKind::Number, "9600"},
    {KitKey::Frame, "frame", ValueKind::Word, "8N1"},
    {KitKey::Flow, "flow", ValueKind::Word, "none"},
    {KitKey::CharDelay, "char-delay", ValueKind::Number, "0"},
    {KitKey::LineDelay, "line-delay", ValueKind::Number, "0"},
    {KitKey::Pace, "pace", ValueKind::Word, "none"},
    {KitKey::Prompt, "prompt", ValueKind::Text, ""},
    {KitKey::Before, "before", ValueKind::Text, ""},
    {KitKey::Ready, "ready", ValueKind::Text, ""},
    {KitKey::Success, "success", ValueKind::Text, ""},
    {KitKey::Failure, "failure", ValueKind::Text, ""},
    {KitKey::ReplyTimeout, "reply-timeout", ValueKind::Number, "2000"},
    {KitKey::Memory, "memory", ValueKind::Ranges, ""},
    {KitKey::Dump, "dump", ValueKind::Text, ""},
    {KitKey::Go, "go", ValueKind::Text, ""},
    {KitKey::EchoWindow, "echo-window", ValueKind::Number, "1"},
}};

// Also catches a missing row: the array's last element would then be zeroed, its key would read as
// Port (0), and 0 is not 16.
constexpr bool InKeyOrder() {
  for (std::size_t index = 0; index < Keys.size(); ++index)
    if (static_cast<std::size_t>(Keys[index].key) != index) return false;
  return true;
}
static_assert(InKeyOrder(), "the table is indexed by KitKey");

std::size_t IndexOf(KitKey key) { return static_cast<std::size_t>(key); }

}  // namespace

std::span<const KitKeyInfo> KitKeys() { return Keys; }

const KitKeyInfo& InfoOf(KitKey key) { return Keys[IndexOf(key)]; }

// The match is exact, case included: "baud" gives KitKey::Baud, "Baud" gives nullopt.
std::optional<KitKey> KitKeyNamed(std::string_view name) {
  for (const KitKeyInfo& info : Keys)
    if (info.name == name) return info.key;
  return std::nullopt;
}

KitSetting& SettingOf(KitSettings& settings, KitKey key) { return settings.values[IndexOf(key)]; }

const KitSetting& SettingOf(const KitSettings& settings, KitKey key) { return settings.values[IndexOf(key)]; }

bool IsGiven(const KitSettings& settings, KitKey key) { return SettingOf(settings, key).given; }

// The view points into `settings` when the key is given, so it must not outlive that object or a
// change to the text; a fallback is a literal and lasts.
std::string_view ValueOf(const KitSettings& settings, KitKey key) {
  const KitSetting& setting = SettingOf(settings, key);
  // `given` decides, not the text: a key given as empty stays empty, while a Baud not given reads
  // "9600".
  return setting.given ? std::string_view(setting.text) : InfoOf(key).fallback;
}
