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

// A fresh directory under the system's temporary place, removed with its
// contents at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hex2kit-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string operator/(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file's bytes, or nothing when there is no such file.
inline std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline std::string FixtureBytes(std::string_view name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / name;
  const auto bytes = ReadFileBytes(path.string());
  if (!bytes) ADD_FAILURE() << "missing fixture " << path;
  return bytes.value_or("");
}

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
  WriteWholeFile(directory / "T.HEX", hexBytes);
  const CommandOutcome outcome = RunHex2kit({directory / "T.HEX"});
  const auto kit = ReadFileBytes(directory / "T.KIT");
  if (outcome.status != 0) {
    EXPECT_FALSE(kit.has_value()) << "a stopped run left a KIT file";
    return std::nullopt;
  }
  return kit;
}
