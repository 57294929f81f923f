// Bytes left as the allocator gives them, and how many: a vector would
// zero every one of them at the start, touching each page, where a small
// use of a large buffer (a 1 MiB write buffer for a small file) only ever
// touches its first. A size that is the same keeps the bytes, so that a
// channel opened again keeps its buffer. (Bytes of a fixed size alone are
// std::make_unique_for_overwrite<char[]>.)
#pragma once

#include <cstddef>
#include <memory>

class UntouchedBytes {
 public:
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t index) { return bytes_[index]; }
  // Keeps the bytes there are when the size is the same.
  void resize(std::size_t size) {
    if (size == size_) return;
    bytes_.reset(new char[size]);  // not value-initialised: nothing is touched
    size_ = size;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};
