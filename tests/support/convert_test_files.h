// Helpers of the conversion tests: a scratch directory, whole files, the
// fixtures in tests/data, and an in-process command-line run.
#pragma once

#include <fcntl.h>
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
// Standard output goes to a file read back byte for byte: the capture of
// GoogleTest reads it back as text, which on Windows drops each CR.
inline CommandOutcome RunHex2kit(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "hex2kit");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  CommandOutcome outcome;
  const ScratchDirectory place;
  const std::string outPath = place / "stdout.bin";
  std::fflush(stdout);
  const int savedOut = dup(STDOUT_FILENO);
  const int capture = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(capture, STDOUT_FILENO);
  close(capture);
  testing::internal::CaptureStderr();
  outcome.status = RunCommandLine(static_cast<int>(arguments.size()), argv.data());
  outcome.err = testing::internal::GetCapturedStderr();
  std::fflush(stdout);
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  outcome.out = ReadTestFile(outPath);
  return outcome;
}

// `bytes` written to standard output as RunHex2kit hands them back:
// GoogleTest reads its capture in text mode on Windows, every CR LF as LF.
inline std::string AsCaptured(std::string bytes) {
#ifdef _WIN32
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at))
    bytes.erase(at, 1);
#endif
  return bytes;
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
