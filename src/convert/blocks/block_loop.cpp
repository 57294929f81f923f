#include "convert/blocks/block_loop.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>

#include "check/hex_check.h"
#include "check/usual_records.h"
#include "console/processors/processors.h"
#include "console/stop/break_signal.h"
#include "console/system.h"
#include "convert/kit_writer.h"
#include "convert/record_loop.h"
#include "state/program_state.h"

namespace {
// Below this the workers cost more to start than they save.
constexpr std::uint64_t SmallestFileInBlocks = 1024 * 1024;
constexpr std::size_t BlockSize = 384 * 1024;
// More workers than this wait on the writes of the KIT file. On two
// processors two workers beside the writing thread still pay: it spends
// most of its time in the host's writes.
constexpr unsigned MostWorkers = 4;
// Blocks converted ahead of the one taken, so that a worker held up now and
// then does not hold up the writes: each costs its block's KIT text.
constexpr unsigned BlocksAhead = 6;

BlockPlan ForcedPlan;

constexpr std::uint16_t OutOfMemoryAddress = 0x3040;

// The data of the last KIT line of a block's text: what follows the ": "
// after its address (data pairs hold no colon).
std::size_t OpenLineData(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  return colon == std::string_view::npos ? 0 : text.size() - std::min(text.size(), colon + 2);
}

// The block's KIT lines from its start up to `textEnd`, after the KIT line
// before them is closed; the last keeps its closing blank, and its data is
// held back as the record loop holds it back.
void WriteKitLines(ConvertedBlock& block, std::size_t textEnd) {
  if (textEnd == 0) return;
  CloseKitLine(Program.LineEnd);
  const std::size_t heldBack = OpenLineData(std::string_view(block.TextBase(), textEnd));
  WriteBlockToFile(KitChannel, block.TextBase(), textEnd, BlockRoomBefore, heldBack);
  Program.PendingInKitFile = true;
}

// The text before the item, its last line left open: the first byte of
// its line end stands for the blank that the next ending replaces.
std::size_t TextBefore(const CheckItem& item) {
  return item.textBegin == 0 ? 0 : item.textBegin - Program.LineEnd.size() + 1;
}

// The block's lines as the record loop would take them, where only their
// checks and then their KIT lines are left: looking at a line can neither
// stop the run nor change its KIT line, and closing the KIT line before
// cannot stop it (every line before was one of these, or the record loop
// went on by itself), so the checks of them all may come first. The offset
// of the first line not taken, or the block's end: from where the checks
// no longer take usual records as such, the record loop reads on itself.
std::size_t TakeBlock(ConvertedBlock& block) {
  if (block.textSize == 0) return block.convertedUpTo;
  for (const CheckItem& item : block.checks) {
    if (item.stretch.records == 0) {
      ForEachKeptLine(std::string_view(block.kept).substr(item.keptBegin, item.keptEnd - item.keptBegin),
                      [](std::string_view line) { CheckHexLine(line); });
    } else if (!HexChecksOn() || UsualRecordsTaken()) {
      TakeUsualStretch(item.stretch);
    } else {
      WriteKitLines(block, TextBefore(item));
      return item.linesBegin;
    }
  }
  WriteKitLines(block, block.textSize);
  return block.convertedUpTo;
}

// The next block; nullptr after the last, and where a worker could not
// convert it (its memory could not be had): the record loop reads on from
// there as it would after the last.
ConvertedBlock* NextBlock(BlockPipeline& pipeline) {
  try {
    return pipeline.Next();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Blocks as far as they go; the channel then reads on from the first line
// they did not take: the end of the data, a line its reader must read
// itself, a line where the checks or the conversion change course, or
// after the last block (the file may have grown).
void ConvertBlocks(BlockPlan plan, std::uint64_t start) {
  const std::uint64_t present = BytesPresentIn(HexChannel);
  BlockPipeline pipeline(plan, Program.LineEnd, start, present > start ? present - start : 0);
  std::uint64_t taken = start;  // in the file, the end of the lines taken
  while (ConvertedBlock* block = NextBlock(pipeline)) {
    StopIfBreakRequested();
    if (block->readFailed) break;
    const std::size_t end = TakeBlock(*block);
    if (end > block->linesBegin) taken = block->fileOffset + end;
    if (end < block->convertedUpTo || !block->whole) break;
  }
  pipeline.Stop();
  ReadOnFrom(HexChannel, taken);
  ConvertChannelLines(taken == start, NoRecordEcho);
}
}  // namespace

BlockPlan PlanBlocksForHexFile() {
  if (ForcedPlan.workers > 0) return ForcedPlan;
  const unsigned processors = ProcessorsAvailable();
  if (processors < 2 || BytesPresentIn(HexChannel) < SmallestFileInBlocks) return {};
  return {BlockSize, std::min(processors, MostWorkers), BlocksAhead};
}

ForcedBlockPlan::ForcedBlockPlan(BlockPlan plan) : previous_(ForcedPlan) { ForcedPlan = plan; }
ForcedBlockPlan::~ForcedBlockPlan() { ForcedPlan = previous_; }

void ConvertRecordLinesInBlocks(BlockPlan plan) {
  const std::int64_t start = plan.workers > 0 ? UnbufferedPosition(HexChannel) : -1;
  if (start < 0) return ConvertRecordLines(NoRecordEcho);
  StartRecordLines();
  try {
    ConvertBlocks(plan, static_cast<std::uint64_t>(start));
  } catch (const std::bad_alloc&) {
    // Not even the record loop's memory could be had.
    RaiseError(ErrorNumber::OutOfMemory, OutOfMemoryAddress);
  }
  EndRecordLines();
}
