// A fresh temporary directory as the current directory of each test, with
// helpers to make and read host files in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// The names of a scratch directory in which files of `names` were made.
inline std::set<std::string> NamesKeptOf(const std::vector<std::string>& names) {
  // A name of its own: tests in other processes probe at the same time.
  const std::filesystem::path probe = std::filesystem::temp_directory_path() /
                                      ("hex2kit-name-probe-" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(probe);
  std::filesystem::create_directories(probe);
  for (const std::string& name : names) std::ofstream(probe / name).put('x');
  std::set<std::string> kept = NamesIn(probe.string());
  std::filesystem::remove_all(probe);
  return kept;
}

// True when the host keeps a file of exactly `name`: Windows drops a
// name's trailing dot and refuses control characters.
inline bool HostKeepsName(const std::string& name) { return NamesKeptOf({name}).contains(name); }

// True when PROG.HEX and prog.hex can be two files on this host; a file
// system that folds case takes the second for the first.
inline bool HostKeepsCaseTwins() { return NamesKeptOf({"PROBE", "probe"}).size() == 2; }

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
