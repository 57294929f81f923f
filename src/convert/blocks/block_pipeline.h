// Blocks of the HEX file read ahead of the record loop and converted on
// worker threads, each reading its own part of the file, handed back in the
// order of the file.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "convert/blocks/converted_block.h"

struct BlockPlan {
  std::size_t blockSize = 0;  // bytes of the file whose lines make a block
  unsigned workers = 0;
  unsigned blocksAhead = 0;  // converted or being converted, ahead of the one taken
};

class BlockPipeline {
 public:
  // Starts the workers on the `size` bytes of the HEX channel from `start`,
  // which the channel must be able to read anywhere.
  BlockPipeline(BlockPlan plan, std::string_view lineEnd, std::uint64_t start, std::uint64_t size);
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;
  ~BlockPipeline();

  // The next block, converted, valid until the next call; nullptr after
  // the last, and at once when no worker could be started.
  ConvertedBlock* Next();
  // Stops the workers, before the channel is read otherwise.
  void Stop();

 private:
  struct Slot {
    ConvertedBlock block;
    std::atomic<bool> converted = false;
  };

  Slot& SlotOf(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }
  std::uint64_t BlockBegin(std::uint64_t sequence) const;  // from start_
  std::uint64_t BlocksIn(std::uint64_t size) const;
  void HandOut();
  void ConvertAt(ConvertedBlock& block, std::uint64_t sequence, char* room) const;
  void Work(char* room);
  bool ClaimBlock(std::uint64_t& sequence);
  void AwaitConverted(const Slot& slot);

  BlockPlan plan_;
  std::string lineEnd_;
  std::uint64_t start_;
  std::uint64_t blocks_;  // in the bytes from start_
  std::vector<Slot> slots_;
  std::vector<UntouchedBytes> workerBytes_;  // each worker reads its blocks into its own
  std::uint64_t given_ = 0;                  // blocks handed out by Next
  std::uint64_t released_ = 0;               // of those, the blocks done with
  // Between the threads: a block is handed over by raising `handedOut_`,
  // and back by its slot's `converted`. A thread that finds nothing to do
  // looks again for a while before it sleeps, as the next block is seldom
  // far off and a wake-up costs more than the look.
  std::atomic<std::uint64_t> handedOut_ = 0;
  std::atomic<std::uint64_t> claimed_ = 0;  // blocks a worker has taken
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;  // for the sleepers below
  std::condition_variable work_;
  std::condition_variable done_;
  unsigned sleepingWorkers_ = 0;
  unsigned wakesOnTheWay_ = 0;  // sleeping workers woken that have not yet run
  bool readerSleeping_ = false;
  std::vector<std::thread> workers_;
};
