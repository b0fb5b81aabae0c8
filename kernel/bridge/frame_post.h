// Posting frames to the host runtime's ports through the post function it
// stored with kernel_store_post_message.
#pragma once

#include <cstdint>

#include "bridge/kernel_abi.h"
#include "bridge/owned_bytes.h"

namespace tovrin::bridge {

// Replaces the stored post function. Thread-safe.
void store_post_function(KernelPostFn post);

// Counts one more host runtime; returns its shutdown callback, which counts it
// off and, for the last one, makes posting accept and drop every frame.
KernelShutdownFn count_host_runtime();

// Frees a frame the receiver took; the release callback posted with every
// frame (kernel_free_reply_buffer is the same operation, exported).
void release_posted_frame(uint8_t* frame, int32_t length);

// Posts `frame` to `port`; on success the receiver owns it and releases it
// with release_posted_frame. When no post function is stored or the port is
// closed, the frame is freed here, a warning goes to stdout, and the answer is
// false. Callable from any thread.
bool post_frame(int64_t port, OwnedBytes frame);

}  // namespace tovrin::bridge
