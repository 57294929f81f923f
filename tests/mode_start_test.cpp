// What a mode starts from is set where it starts, not left over from the
// mode before it in the same process.
#include "driver/mode_start.h"

#include <gtest/gtest.h>

#include "convert_test_files.h"
#include "state/program_state.h"

namespace {

TEST(ModeStart, AFreshProgramAndTheNamingOfTheMode) {
  SetFileNaming(FileNaming::Host);
  Program.HexFileName = "LEFT.HEX";
  Program.EchoOn = 1;
  {
    const ModeStart screenRun(FileNaming::Dos);
    EXPECT_EQ(FileNamingInForce(), FileNaming::Dos);
    EXPECT_TRUE(Program.HexFileName.empty());
    EXPECT_EQ(Program.EchoOn, 0);
  }
  EXPECT_EQ(FileNamingInForce(), FileNaming::Host) << "the naming before it is back";
  SetFileNaming(FileNaming::Dos);
}

TEST(ModeStart, StrictnessIsOnlyTheRunsThatAskedForIt) {
  const ScratchDirectory place;
  const std::string hex = place / "T.HEX";
  WriteTestFile(hex, ":0300000002000CEE\n:00000001FF\n");  // a checksum defect
  EXPECT_EQ(RunHex2kit({"--strict", hex}).status, 1);
  const CommandOutcome plain = RunHex2kit({hex});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(ReadTestFileIfAny(place / "T.KIT"), "$\r\n0000: 02 00 0C$");
}

}  // namespace
