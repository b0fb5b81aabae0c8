/*
 * Null stands for an empty buffer throughout: both allocating functions check their lengths,
 * answer length 0 with null and otherwise return C heap memory, so a null result never signals a
 * failed allocation.
 */
#include "bridge/bridge_buffers.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "bridge/contract_violation.h"

namespace tovrin::bridge {
namespace {

[[noreturn]] void out_of_memory(int32_t length) {
  contract_violation("out of memory for a " + std::to_string(length) + "-byte buffer");
}

}  // namespace

void require_length(int32_t length, const char* what) {
  if (length < 0) contract_violation(std::string(what) + " is negative: " + std::to_string(length));
}

uint8_t* new_zeroed_buffer(int32_t length) {
  require_length(length, "buffer length");
  if (length == 0) return nullptr;
  auto* bytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(length), 1));
  if (bytes == nullptr) out_of_memory(length);
  return bytes;
}

uint8_t* resize_zeroed_buffer(uint8_t* bytes, int32_t old_length, int32_t new_length) {
  require_length(old_length, "old buffer length");
  require_length(new_length, "new buffer length");
  // Handled apart because realloc to size 0 is not portable.
  if (new_length == 0) {
    std::free(bytes);
    return nullptr;
  }
  // A null `bytes` with old length 0 is fine: realloc then allocates.
  auto* resized = static_cast<uint8_t*>(std::realloc(bytes, static_cast<size_t>(new_length)));
  if (resized == nullptr) out_of_memory(new_length);
  // realloc leaves added bytes indeterminate: growing from 4 to 10 clears bytes 4 to 9.
  if (new_length > old_length) {
    std::memset(resized + old_length, 0, static_cast<size_t>(new_length - old_length));
  }
  return resized;
}

}  // namespace tovrin::bridge
