// Shared by the driver and selection tests: a scratch directory to run in,
// a fresh console and program state, and the keys the tests press.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "scratch_directory.h"
#include "state/program_state.h"
#include "test_console.h"

inline constexpr PcKey EnterKey = PcKey::Ordinary(13);
inline constexpr PcKey UpKey = PcKey::Extended(ScanCode::Up);
inline constexpr PcKey DownKey = PcKey::Extended(ScanCode::Down);

// Each test runs in a directory of its own, removed afterwards.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace(ScratchDirectory::EnterIt);
    ResetTestConsole();
    ResetProgramState();
  }
  void TearDown() override { scratch_.reset(); }

 private:
  std::optional<ScratchDirectory> scratch_;
};
