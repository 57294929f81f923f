// The record loop of the command line over blocks read ahead: each block
// of lines converted on a worker thread, the checks and the KIT file taken
// on in the order of the file, one line at a time where a line is not the
// usual record. The KIT file, the checks' findings and every stop are
// those of ConvertRecordLines.
#pragma once

#include "convert/blocks/block_pipeline.h"

// The plan for the HEX file open on channel 1 on this machine: no workers
// where the file is too small for them to pay, or one processor is all
// there is.
BlockPlan PlanBlocksForHexFile();

// ConvertRecordLines(NoRecordEcho) with the echo off, over `plan`; without
// workers, or for a channel that cannot be read anywhere (a pipe),
// ConvertRecordLines itself.
void ConvertRecordLinesInBlocks(BlockPlan plan);

// While it lasts, every file is converted over `plan`, whatever its size
// and the processors: blocks of a few bytes for the tests.
class ForcedBlockPlan {
 public:
  explicit ForcedBlockPlan(BlockPlan plan);
  ForcedBlockPlan(const ForcedBlockPlan&) = delete;
  ForcedBlockPlan& operator=(const ForcedBlockPlan&) = delete;
  ~ForcedBlockPlan();

 private:
  BlockPlan previous_;
};
