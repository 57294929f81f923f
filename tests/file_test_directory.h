// A fresh temporary directory as the current directory of each test, with
// helpers to make and read host files in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "console/system.h"

inline void MakeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
inline void MakeDirectory(const std::string& path) { std::filesystem::create_directories(path); }

inline std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in a directory of the test, so a test sees stray files.
inline std::set<std::string> NamesIn(const std::string& path = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.insert(entry.path().filename());
  return names;
}

class FileTestDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "hex2kit-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
    SetFileNaming(FileNaming::Dos);
    AbandonAllFiles();
  }

  void TearDown() override {
    AbandonAllFiles();
    SetFileNaming(FileNaming::Dos);
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(directory_, ignored);
  }

  std::filesystem::path directory_;

 private:
  std::filesystem::path previous_;
};

// The error number a statement stops the run with; 0 when it does not.
#define STOP_NUMBER(statement)               \
  [&] {                                      \
    try {                                    \
      statement;                             \
    } catch (const RunTimeError& stopped_) { \
      return stopped_.number;                \
    }                                        \
    return 0;                                \
  }()
