// PostedFrame: one reply frame the library posted and a port accepted. From
// then on the receiving side owns it; it gives the bytes back through the
// release callback the library posted with them, exactly once, when the
// PostedFrame (or the last object it was moved into) is destroyed. Move-only;
// safe to move across threads.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "bridge/kernel_abi.h"

namespace tovrin::app {

class PostedFrame {
 public:
  PostedFrame(uint8_t* data, int32_t size, KernelReleaseFn release) : data_(data), size_(size), release_(release) {}
  PostedFrame(PostedFrame&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        release_(std::exchange(other.release_, nullptr)) {}
  PostedFrame& operator=(PostedFrame&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(release_, other.release_);
    return *this;
  }
  PostedFrame(const PostedFrame&) = delete;
  PostedFrame& operator=(const PostedFrame&) = delete;
  ~PostedFrame() {
    if (release_ != nullptr) release_(data_, size_);
  }

  // The frame: the action byte, then the encoded payload.
  std::span<const uint8_t> bytes() const { return {data_, size_ > 0 ? static_cast<size_t>(size_) : 0}; }

 private:
  uint8_t* data_;
  int32_t size_;
  KernelReleaseFn release_;
};

}  // namespace tovrin::app
