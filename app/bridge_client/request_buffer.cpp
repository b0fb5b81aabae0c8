/*
 * Builds one call's arguments in a growing block of library memory. Numbers, counts and raw bytes
 * all end in append, which enlarges the block when needed and then copies at the used offset; text
 * is repaired first and then takes the path of bytes. A length past 32 bits throws before the
 * block is touched.
 */
#include "bridge_client/request_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "bridge/record_codec.h"
#include "bridge_client/kernel_errors.h"

namespace tovrin::app {
namespace {

constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();

[[noreturn]] void throwTooLong(int64_t needed) {
  throw KernelLibRequestTooLongError("request too long for the bridge: " + std::to_string(needed) + " bytes, at most " +
                                     std::to_string(kMaxLength));
}

}  // namespace

RequestBuffer::RequestBuffer(KernelLibWire& wire)
    : wire_(wire), bytes_(wire.bytesNew(kInitialCapacity)), capacity_(kInitialCapacity) {}

RequestBuffer::~RequestBuffer() {
  if (bytes_ != nullptr) wire_.bytesFree(bytes_, capacity_);
}

int32_t RequestBuffer::grownCapacity(int32_t capacity, int64_t needed) {
  // From 8 bytes, needing 9 gives 16 and needing 40 gives 40.
  if (needed > kMaxLength) throwTooLong(needed);
  // Doubling a capacity above 2^30 passes INT32_MAX; the capacity then stops there.
  return static_cast<int32_t>(std::min(std::max(2 * int64_t{capacity}, needed), kMaxLength));
}

void RequestBuffer::append(const void* bytes, size_t count) {
  // The count is clamped to 2^31 before the sum, so a huge size_t can neither wrap nor turn
  // negative; the sum still passes the limit, and grownCapacity throws.
  const int64_t needed = int64_t{used_} + static_cast<int64_t>(std::min<size_t>(count, kMaxLength + 1));
  if (needed > capacity_) {
    const int32_t grown = grownCapacity(capacity_, needed);
    bytes_ = wire_.bytesResize(bytes_, capacity_, grown);
    // The destructor frees with this number, so it must change together with the pointer.
    capacity_ = grown;
  }
  // An empty span may carry a null pointer, which memcpy must not get even for zero bytes.
  if (count != 0) std::memcpy(bytes_ + used_, bytes, count);
  used_ = static_cast<int32_t>(needed);
}

void RequestBuffer::put_count(size_t count) {
  if (count > static_cast<size_t>(kMaxLength)) throwTooLong(static_cast<int64_t>(count));
  put_i32(static_cast<int32_t>(count));
}

void RequestBuffer::put_text(std::string_view text) {
  // Text goes on the wire as bytes do: a count, then the bytes.
  std::string repaired;
  const std::string_view wire = bridge::wire_text(text, repaired);
  put_bytes({reinterpret_cast<const uint8_t*>(wire.data()), wire.size()});
}

void RequestBuffer::put_bytes(std::span<const uint8_t> bytes) {
  put_count(bytes.size());
  append(bytes.data(), bytes.size());
}

}  // namespace tovrin::app
