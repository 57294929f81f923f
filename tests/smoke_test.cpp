/*
 * Checks that a reset program state holds no candidates and no pending text.
 */
#include <gtest/gtest.h>

#include "state/program_state.h"

TEST(ProgramState, StartsEmpty) {
  ResetProgramState();
  EXPECT_EQ(Program.CandidateCount, 0);
  EXPECT_TRUE(Program.PendingText.empty());
}
