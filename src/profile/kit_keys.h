// The settings of a kit, one key each: the same name in a kit's profile
// table and as a command-line flag (--KEY VALUE).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class KitKey : std::uint8_t {
  Port,
  Baud,
  Frame,
  Flow,
  CharDelay,
  LineDelay,
  Pace,
  Prompt,
  Before,
  Ready,
  Success,
  Failure,
  ReplyTimeout,
  Memory,
  Dump,
  Go,
  EchoWindow,
};

// What a key's value is, in a profile and on the command line.
enum class ValueKind : std::uint8_t {
  Word,    // a plain text: a port, a frame, a choice
  Text,    // bytes for the kit or from it, with the escapes of text_escapes.h
  Number,  // a whole number, 0 or more
  Ranges,  // address ranges: "8000-9FFF,A000-A7FF", or an array of them in a profile
};

struct KitKeyInfo {
  KitKey key;
  std::string_view name;
  ValueKind kind;
  std::string_view fallback;  // the value when neither a flag nor the profile gives one
};

constexpr std::size_t KitKeyCount = 17;

std::span<const KitKeyInfo> KitKeys();
const KitKeyInfo& InfoOf(KitKey key);
std::optional<KitKey> KitKeyNamed(std::string_view name);

// One key's value and where it came from.
struct KitSetting {
  bool given = false;
  std::string text;    // a Text key's bytes are decoded already
  std::string origin;  // "FILE:LINE" for a value from a profile; empty for a flag
};

// Every key of a kit, as the command line and the profile gave them.
struct KitSettings {
  std::array<KitSetting, KitKeyCount> values;
};

KitSetting& SettingOf(KitSettings& settings, KitKey key);
const KitSetting& SettingOf(const KitSettings& settings, KitKey key);
bool IsGiven(const KitSettings& settings, KitKey key);
// The value given, else the key's fallback.
std::string_view ValueOf(const KitSettings& settings, KitKey key);
