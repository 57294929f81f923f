// The fixtures of tests/data, read whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "scratch_directory.h"

inline std::string FixtureBytes(std::string_view name) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name;
  const auto bytes = ReadTestFileIfAny(path.string());
  if (!bytes) ADD_FAILURE() << "missing fixture " << path;
  return bytes.value_or("");
}

// Two data records and the end record, and the forty bytes of the KIT file
// they make.
inline const std::string& WorkedExampleHex() {
  static const std::string bytes = FixtureBytes("worked_example.hex");
  return bytes;
}
inline const std::string& WorkedExampleKit() {
  static const std::string bytes = FixtureBytes("worked_example.kit");
  return bytes;
}
