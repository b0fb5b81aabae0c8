// The exported C entries of libtovrin_bridge.so (declared in kernel_abi.h).
// Each is a thin shell over the dispatchers and buffer helpers; no exception
// may cross them. Compiled into the shared library itself (exports.cmake).
#include <cstdlib>

#include "bridge/bridge_buffers.h"
#include "bridge/content_hash.h"
#include "bridge/dispatch.h"
#include "bridge/frame_post.h"
#include "bridge/kernel_abi.h"

namespace bridge = tovrin::bridge;

extern "C" {

int32_t kernel_content_hash(void) { return bridge::kContentHash; }

void kernel_store_post_message(KernelPostFn post) { bridge::store_post_function(post); }

int64_t kernel_init_host_api(void*) { return 0; }

KernelShutdownFn kernel_create_shutdown_callback(void) { return bridge::count_host_runtime(); }

void kernel_dispatch_primary(int32_t func, int64_t port, uint8_t* buf, int32_t capacity, int32_t used) {
  // Only the capacity is checked here, before OwnedBytes takes the buffer; decode_call compares
  // `used` with it later, and for this entry a mismatch ends the process.
  bridge::require_length(capacity, "argument buffer capacity");
  bridge::dispatch_primary(func, port, bridge::OwnedBytes(buf, capacity), used);
}

KernelFrame kernel_dispatch_sync(int32_t func, uint8_t* buf, int32_t capacity, int32_t used) {
  bridge::require_length(capacity, "argument buffer capacity");
  bridge::OwnedBytes frame = bridge::dispatch_sync(func, bridge::OwnedBytes(buf, capacity), used);
  // Read while `frame` still holds the bytes, since release() gives them up to the caller.
  const int32_t length = frame.size();
  return KernelFrame{frame.release(), length};
}

void kernel_free_sync_reply(uint8_t* ptr, int32_t len) {
  // The length decides, not the pointer: with 0 nothing is freed, whatever `ptr` holds.
  if (len != 0) std::free(ptr);
}

uint8_t* kernel_bytes_new(int32_t len) { return bridge::new_zeroed_buffer(len); }

uint8_t* kernel_bytes_resize(uint8_t* ptr, int32_t old_len, int32_t new_len) {
  return bridge::resize_zeroed_buffer(ptr, old_len, new_len);
}

void kernel_bytes_free(uint8_t* ptr, int32_t len) {
  // Pairs with kernel_bytes_new and kernel_bytes_resize, whose zero-length result is null. A
  // buffer of 16 bytes passed with length 0 would leak, so the caller must keep the current length
  // beside the pointer.
  if (len != 0) std::free(ptr);
}

void kernel_free_reply_buffer(uint8_t* ptr, int32_t len) { bridge::release_posted_frame(ptr, len); }

void kernel_deliver_callback_output(void) {}

}  // extern "C"
