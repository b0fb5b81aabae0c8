// RequestBuffer: the arguments of one call, written by the shared record codec
// straight into memory of libtovrin_bridge.so, so that dispatching copies
// nothing. It starts at 8 bytes (kernel_bytes_new); a value that does not fit
// grows it (kernel_bytes_resize) to twice its capacity or to the bytes needed,
// whichever is larger.
//
// handOver() gives the buffer to a dispatch entry, which then owns it; a
// buffer never handed over is freed by the destructor. Lengths are computed in
// 64 bits: a request past INT32_MAX bytes throws KernelLibRequestTooLongError
// before it grows further. Lookup errors of the entries pass through.
// One thread at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "bridge_client/kernel_lib_wire.h"

namespace tovrin::app {

class RequestBuffer {
 public:
  static constexpr int32_t kInitialCapacity = 8;

  // The capacity a buffer of `capacity` bytes grows to when `needed` bytes do
  // not fit: max(2 x capacity, needed), at most INT32_MAX. A `needed` past
  // INT32_MAX throws KernelLibRequestTooLongError.
  static int32_t grownCapacity(int32_t capacity, int64_t needed);

  explicit RequestBuffer(KernelLibWire& wire);
  RequestBuffer(const RequestBuffer&) = delete;
  RequestBuffer& operator=(const RequestBuffer&) = delete;
  ~RequestBuffer();

  // The writer members of bridge::RecordCodec::encode.
  void put_u8(uint8_t value) { append(&value, 1); }
  void put_bool(bool value) { put_u8(value ? 1 : 0); }
  void put_i32(int32_t value) { append(&value, sizeof value); }
  void put_i64(int64_t value) { append(&value, sizeof value); }
  void put_f64(double value) { append(&value, sizeof value); }
  // Ill-formed UTF-8 is replaced by U+FFFD, as the library's own writer does (bridge::wire_text).
  void put_text(std::string_view text);
  void put_bytes(std::span<const uint8_t> bytes);
  void put_count(size_t count);

  // Hands the buffer to the library: calls `dispatch(bytes, capacity, used)`
  // (with the bytes written so far) and gives the buffer up once it returns.
  // When `dispatch` throws (its entry is missing), the buffer stays this
  // object's and is freed with it. Returns what `dispatch` returns.
  template <typename Dispatch>
  auto handOver(Dispatch&& dispatch) {
    uint8_t* const bytes = bytes_;
    const int32_t capacity = capacity_;
    const int32_t used = used_;
    if constexpr (std::is_void_v<decltype(dispatch(bytes, capacity, used))>) {
      dispatch(bytes, capacity, used);
      bytes_ = nullptr;
    } else {
      auto result = dispatch(bytes, capacity, used);
      bytes_ = nullptr;
      return result;
    }
  }

 private:
  void append(const void* bytes, size_t count);

  KernelLibWire& wire_;
  uint8_t* bytes_ = nullptr;
  int32_t capacity_ = 0;
  int32_t used_ = 0;
};

}  // namespace tovrin::app
