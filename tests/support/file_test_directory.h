// A fresh temporary directory as the current directory of each test, with
// helpers to make and read host files in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "console/system.h"
#include "scratch_directory.h"

inline void MakeDirectory(const std::string& path) { std::filesystem::create_directories(path); }

// The names in a directory of the test, so a test sees stray files.
inline std::set<std::string> NamesIn(const std::string& path = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    names.insert(entry.path().filename().string());
  return names;
}

class FileTestDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace(ScratchDirectory::EnterIt);
    directory_ = scratch_->path();
    SetFileNaming(FileNaming::Dos);
    AbandonAllFiles();
  }

  void TearDown() override {
    AbandonAllFiles();
    SetFileNaming(FileNaming::Dos);
    scratch_.reset();
  }

  std::filesystem::path directory_;

 private:
  std::optional<ScratchDirectory> scratch_;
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
