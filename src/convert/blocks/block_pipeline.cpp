#include "convert/blocks/block_pipeline.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

#include "console/stop/signal_owner.h"
#include "convert/blocks/block_window.h"

namespace {
// A usual block has a few check items and no lines kept with them.
constexpr std::size_t ItemsReserved = 64;
constexpr std::size_t KeptReserved = 4096;
}  // namespace

BlockPipeline::BlockPipeline(BlockPlan plan, std::string_view lineEnd, std::uint64_t start,
                             std::uint64_t size)
    : plan_(plan), lineEnd_(lineEnd), start_(start), blocks_(BlocksIn(size)) {
  try {
    MakeRoom();
  } catch (const std::bad_alloc&) {
    return;  // no worker: the record loop converts the file alone
  }
  StartWorkers();
}

BlockPipeline::~BlockPipeline() { Stop(); }

// Everything a worker uses is made here, so that a worker allocates only
// for an unusual block: its first allocation would set up an arena of its
// own. The bytes are left as the allocator gives them: a block's text
// seldom fills its room.
void BlockPipeline::MakeRoom() {
  slots_.resize(1 + plan_.blocksAhead);
  for (Slot& slot : slots_) {
    // The first blocks of a plan of a few bytes may be longer than its size.
    slot.block.text = std::make_unique_for_overwrite<char[]>(
        TextRoomFor(std::max<std::size_t>(plan_.blockSize, 4) + LongestLineTaken));
    slot.block.checks.reserve(ItemsReserved);
    slot.block.kept.reserve(KeptReserved);
  }
  for (unsigned worker = 0; worker < plan_.workers; ++worker)
    workerRooms_.push_back(std::make_unique_for_overwrite<char[]>(BlockWindow::Room));
}

void BlockPipeline::StartWorkers() {
  workers_.reserve(workerRooms_.size());
  for (std::unique_ptr<char[]>& room : workerRooms_) {
    try {
      workers_.emplace_back([this, bytes = room.get()] { Work(bytes); });
    } catch (const std::exception&) {
      break;  // the host has no more threads to give: the workers there are do
    }
  }
}

// The first blocks grow from an eighth of the size to the whole, so that
// the first KIT text is soon ready to be written while the others are
// converted: then a half, a quarter and two eighths of the size lie
// before the first whole one.
std::uint64_t BlockPipeline::BlockBegin(std::uint64_t sequence) const {
  constexpr std::uint64_t EighthsBefore[] = {0, 1, 2, 4, 8};
  const std::uint64_t eighth = std::max<std::uint64_t>(plan_.blockSize / 8, 1);
  if (sequence < 4) return EighthsBefore[sequence] * eighth;
  return EighthsBefore[4] * eighth + (sequence - 4) * plan_.blockSize;
}

std::uint64_t BlockPipeline::BlocksIn(std::uint64_t size) const {
  std::uint64_t blocks = 0;
  while (blocks < 4 && BlockBegin(blocks) < size) ++blocks;
  if (size <= BlockBegin(4)) return blocks;
  const std::uint64_t rest = size - BlockBegin(4);
  return 4 + (rest + plan_.blockSize - 1) / plan_.blockSize;
}

void BlockPipeline::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  claimable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// Under the mutex, as every use of the shared state below.
bool BlockPipeline::MayClaim() const { return claimed_ < blocks_ && claimed_ < released_ + slots_.size(); }

// The next block to convert; false when the workers are to stop.
bool BlockPipeline::Claim(std::uint64_t& sequence) {
  std::unique_lock lock(mutex_);
  claimable_.wait(lock, [this] { return stopping_ || MayClaim(); });
  if (stopping_) return false;
  sequence = claimed_++;
  return true;
}

void BlockPipeline::Converted(std::uint64_t sequence, std::exception_ptr failure) {
  bool awaited = false;
  {
    const std::lock_guard lock(mutex_);
    Slot& slot = SlotOf(sequence);
    slot.converted = sequence;
    slot.failure = std::move(failure);
    awaited = sequence == released_;
  }
  if (awaited) converted_.notify_one();
}

// A failure to convert a block (its memory could not be had) is handed to
// the reader with the block: the thread goes on, as the reader stops it.
void BlockPipeline::Work(char* room) {
  LeaveSignalsToOtherThreads();
  for (std::uint64_t sequence = 0; Claim(sequence);) {
    std::exception_ptr failure;
    try {
      ConvertAt(SlotOf(sequence).block, sequence, room);
    } catch (...) {
      failure = std::current_exception();
    }
    Converted(sequence, std::move(failure));
  }
}

// The block's lines begin after the first LF from the byte before it; the
// first block's at its start.
void BlockPipeline::ConvertAt(ConvertedBlock& block, std::uint64_t sequence, char* room) const {
  const std::size_t before = sequence > 0 ? 1 : 0;
  block.fileOffset = start_ + BlockBegin(sequence) - before;
  block.atFileStart = sequence == 0;
  block.linesLimit = before + static_cast<std::size_t>(BlockBegin(sequence + 1) - BlockBegin(sequence));
  BlockWindow window(room, block.fileOffset, block.linesLimit + LongestLineTaken + 2);
  block.linesBegin = before == 0 ? 0 : window.LineStartAfterLineFeed(0, block.linesLimit);
  ConvertBlock(block, window, lineEnd_);
}

// The block given last is done with: its slot is free for the next block
// a worker claims.
ConvertedBlock* BlockPipeline::Next() {
  if (workers_.empty()) return nullptr;
  std::unique_lock lock(mutex_);
  released_ = given_;
  if (MayClaim()) claimable_.notify_one();
  if (given_ == blocks_) return nullptr;
  const std::uint64_t sequence = given_++;
  Slot& slot = SlotOf(sequence);
  converted_.wait(lock, [&slot, sequence] { return slot.converted == sequence; });
  if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
  return &slot.block;
}
