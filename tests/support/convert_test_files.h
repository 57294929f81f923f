// Helpers of the conversion tests: a scratch directory, whole files, the
// fixtures in tests/data, and an in-process command-line run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "scratch_directory.h"
#include "test_data.h"

struct CommandOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// RunCommandLine as main would call it, with stdout and stderr captured.
inline CommandOutcome RunHex2kit(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "hex2kit");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandOutcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.status = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
  outcome.err = testing::internal::GetCapturedStderr();
  outcome.out = testing::internal::GetCapturedStdout();
  return outcome;
}

// The KIT bytes that `hexBytes` converts to on the command line, or nothing
// when the run stopped (then no KIT file may be left).
inline std::optional<std::string> ConvertText(std::string_view hexBytes) {
  ScratchDirectory directory;
  WriteTestFile(directory / "T.HEX", hexBytes);
  const CommandOutcome outcome = RunHex2kit({directory / "T.HEX"});
  const auto kit = ReadTestFileIfAny(directory / "T.KIT");
  if (outcome.status != 0) {
    EXPECT_FALSE(kit.has_value()) << "a stopped run left a KIT file";
    return std::nullopt;
  }
  return kit;
}
