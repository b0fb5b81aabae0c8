// OwnedBytes: a byte buffer from the C heap that can be handed across the C
// entries without a copy. Argument buffers (kernel_bytes_new) and reply
// frames (freed by kernel_free_reply_buffer) all come from malloc, so either
// side can release what the other allocated.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace tovrin::bridge {

class OwnedBytes {
 public:
  OwnedBytes() = default;
  // Takes ownership of a malloc'd buffer of `size` bytes (null when size is 0).
  OwnedBytes(uint8_t* data, int32_t size) : data_(data), size_(size) {}
  OwnedBytes(OwnedBytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  OwnedBytes& operator=(OwnedBytes&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  OwnedBytes(const OwnedBytes&) = delete;
  OwnedBytes& operator=(const OwnedBytes&) = delete;
  ~OwnedBytes() { std::free(data_); }

  uint8_t* data() const { return data_; }
  int32_t size() const { return size_; }

  // Gives the buffer up; the caller frees it with std::free.
  uint8_t* release() {
    size_ = 0;
    return std::exchange(data_, nullptr);
  }

 private:
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
};

}  // namespace tovrin::bridge
