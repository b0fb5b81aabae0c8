// The byte buffers that cross the C entries: argument buffers the caller fills
// and hands over, frames the library posts. All come from the C heap.
#pragma once

#include <cstdint>

namespace tovrin::bridge {

// Ends the process when `length` is negative; `what` names the length.
void require_length(int32_t length, const char* what);

// A zero-filled buffer of `length` bytes; null for 0. A negative length or an
// allocation failure ends the process.
uint8_t* new_zeroed_buffer(int32_t length);

// `bytes` resized to `new_length` (added bytes zero-filled, null for 0); the
// result replaces `bytes`. A negative length or allocation failure ends the process.
uint8_t* resize_zeroed_buffer(uint8_t* bytes, int32_t old_length, int32_t new_length);

}  // namespace tovrin::bridge
