#include "convert/blocks/block_pipeline.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "console/stop/signal_owner.h"
#include "console/system.h"
#include "convert/blocks/block_window.h"

namespace {
// How long a thread with nothing to do looks again before it sleeps.
constexpr auto LookingTime = std::chrono::microseconds(200);
// A usual block has a few check items and no lines kept with them.
constexpr std::size_t ItemsReserved = 64;
constexpr std::size_t KeptReserved = 4096;

// Whether `ready` came true within the looking time.
template <typename Ready>
bool LookAwhile(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + LookingTime;
  for (int look = 0;; ++look) {
    if (ready()) return true;
    if (look % 64 == 63 && std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
}
}  // namespace

// Everything a worker uses is made here, so that a worker allocates only
// for an unusual block: its first allocation would set up an arena of its own.
BlockPipeline::BlockPipeline(BlockPlan plan, std::string_view lineEnd, std::uint64_t start,
                             std::uint64_t size)
    : plan_(plan),
      lineEnd_(lineEnd),
      start_(start),
      blocks_(BlocksIn(size)),
      slots_(1 + plan.blocksAhead),
      workerBytes_(plan.workers) {
  for (Slot& slot : slots_) {
    // The first blocks of a plan of a few bytes may be longer than its size.
    slot.block.text.resize(TextRoomFor(std::max<std::size_t>(plan_.blockSize, 4) + LongestLineTaken));
    slot.block.checks.reserve(ItemsReserved);
    slot.block.kept.reserve(KeptReserved);
  }
  workers_.reserve(plan_.workers);
  for (UntouchedBytes& bytes : workerBytes_) {
    bytes.resize(BlockWindow::Room);
    try {
      workers_.emplace_back([this, &bytes] { Work(bytes.data()); });
    } catch (const std::system_error&) {
      break;  // the host has no more threads to give: the workers there are do
    }
  }
}

BlockPipeline::~BlockPipeline() { Stop(); }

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
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// The oldest block handed out and not yet taken; false when stopping.
bool BlockPipeline::ClaimBlock(std::uint64_t& sequence) {
  const auto available = [this] { return stopping_ || claimed_ < handedOut_; };
  for (;;) {
    if (!LookAwhile(available)) {
      // Every return from the wait, woken or not, counts as the wake-up
      // on its way: one too few would leave a worker asleep with blocks
      // waiting, one too many only wakes one more.
      std::unique_lock lock(mutex_);
      while (!available()) {
        ++sleepingWorkers_;
        work_.wait(lock);
        --sleepingWorkers_;
        if (wakesOnTheWay_ > 0) --wakesOnTheWay_;
      }
    }
    if (stopping_) return false;
    sequence = claimed_;
    if (sequence < handedOut_ && claimed_.compare_exchange_weak(sequence, sequence + 1)) return true;
  }
}

void BlockPipeline::Work(char* room) {
  LeaveSignalsToOtherThreads();
  for (std::uint64_t sequence = 0; ClaimBlock(sequence);) {
    Slot& slot = SlotOf(sequence);
    ConvertAt(slot.block, sequence, room);
    slot.converted = true;
    const std::lock_guard lock(mutex_);
    if (readerSleeping_) done_.notify_one();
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

void BlockPipeline::HandOut() {
  while (handedOut_ - released_ < slots_.size() && handedOut_ < blocks_) {
    SlotOf(handedOut_).converted = false;
    ++handedOut_;
    const std::lock_guard lock(mutex_);
    if (sleepingWorkers_ > wakesOnTheWay_) {
      ++wakesOnTheWay_;
      work_.notify_one();
    }
  }
}

void BlockPipeline::AwaitConverted(const Slot& slot) {
  const auto converted = [&slot] { return slot.converted.load(); };
  if (LookAwhile(converted)) return;
  std::unique_lock lock(mutex_);
  readerSleeping_ = true;
  done_.wait(lock, converted);
  readerSleeping_ = false;
}

ConvertedBlock* BlockPipeline::Next() {
  if (workers_.empty()) return nullptr;
  released_ = given_;  // the block given last is done with
  HandOut();
  if (given_ == blocks_) return nullptr;
  Slot& slot = SlotOf(given_++);
  AwaitConverted(slot);
  return &slot.block;
}
