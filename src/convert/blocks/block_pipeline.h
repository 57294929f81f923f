// Blocks of the HEX file read ahead of the record loop and converted on
// worker threads, each reading its own part of the file, handed back in the
// order of the file: a bounded queue, ordered by the file, whose state is
// all under one mutex.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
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
  // which the channel must be able to read anywhere. Where the memory for
  // the blocks cannot be had, no worker starts.
  BlockPipeline(BlockPlan plan, std::string_view lineEnd, std::uint64_t start, std::uint64_t size);
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;
  ~BlockPipeline();

  // The next block, converted, valid until the next call; nullptr after
  // the last, and at once when no worker could be started. What stopped a
  // worker converting it (std::bad_alloc) is thrown here instead.
  ConvertedBlock* Next();
  // Stops the workers, before the channel is read otherwise.
  void Stop();

 private:
  static constexpr std::uint64_t NoBlock = UINT64_MAX;
  struct Slot {
    ConvertedBlock block;
    std::uint64_t converted = NoBlock;  // the block converted in it last
    std::exception_ptr failure;         // what stopped the worker converting that block
  };

  void MakeRoom();
  void StartWorkers();
  Slot& SlotOf(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }
  std::uint64_t BlockBegin(std::uint64_t sequence) const;  // from start_
  std::uint64_t BlocksIn(std::uint64_t size) const;
  bool MayClaim() const;
  bool Claim(std::uint64_t& sequence);
  void Converted(std::uint64_t sequence, std::exception_ptr failure);
  void Work(char* room);
  void ConvertAt(ConvertedBlock& block, std::uint64_t sequence, char* room) const;

  const BlockPlan plan_;
  const std::string lineEnd_;
  const std::uint64_t start_;
  const std::uint64_t blocks_;  // in the bytes from start_
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<char[]>> workerRooms_;  // each worker reads its blocks into its own
  std::uint64_t given_ = 0;                           // blocks given out by Next: the reader's own

  // Shared with the workers, under `mutex_`: the blocks before `released_`
  // are done with; the reader holds the one it was given last until its
  // next call, and waits for block `released_` then. A worker claims block
  // `claimed_` while the queue from `released_` has a free slot for it.
  std::mutex mutex_;
  std::condition_variable claimable_;  // a block may be claimed, or the workers are to stop
  std::condition_variable converted_;  // block `released_` may be converted
  std::uint64_t released_ = 0;
  std::uint64_t claimed_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
