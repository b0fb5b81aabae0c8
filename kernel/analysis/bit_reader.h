// Reading a bit stream most significant bit first, for the parameter sets of
// coded video streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tovrin {

// Reads bits of a borrowed buffer, which must outlive the reader. Reading past
// the end sets failed() for good and gives zeros.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // `count` bits (at most 32) as an unsigned number.
  uint32_t bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | bit();
    return value;
  }

  void skip(int count) {
    for (int i = 0; i < count; ++i) bit();
  }

  // The number of 0 bits before the next 1 bit, which is consumed; reading
  // stops (and fails) after `limit` zeros.
  int leading_zeros(int limit) {
    int zeros = 0;
    while (!failed_ && bit() == 0) {
      if (++zeros > limit) failed_ = true;
    }
    return zeros;
  }

  bool failed() const { return failed_; }

 private:
  uint32_t bit() {
    if (position_ >= bytes_.size() * 8) {
      failed_ = true;
      return 0;
    }
    const uint32_t value = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1;
    ++position_;
    return value;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace tovrin
