#include "bridge/frame_post.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace tovrin::bridge {
namespace {

std::atomic<KernelPostFn>& stored_post_function() {
  static std::atomic<KernelPostFn> post{nullptr};
  return post;
}

std::atomic<int64_t>& host_runtime_count() {
  static std::atomic<int64_t> count{0};
  return count;
}

// What posting becomes after the last host runtime shut down: the frames have
// no reader any more, so they are accepted and released at once.
bool accept_and_drop(int64_t, uint8_t* ptr, int32_t len, KernelReleaseFn release) {
  release(ptr, len);
  return true;
}

void on_host_runtime_shutdown() {
  if (host_runtime_count().fetch_sub(1) == 1) stored_post_function().store(&accept_and_drop);
}

}  // namespace

void release_posted_frame(uint8_t* frame, int32_t) { std::free(frame); }

void store_post_function(KernelPostFn post) { stored_post_function().store(post); }

KernelShutdownFn count_host_runtime() {
  host_runtime_count().fetch_add(1);
  return &on_host_runtime_shutdown;
}

bool post_frame(int64_t port, OwnedBytes frame) {
  const KernelPostFn post = stored_post_function().load();
  const int32_t size = frame.size();
  if (post != nullptr && post(port, frame.data(), size, &release_posted_frame)) {
    frame.release();
    return true;
  }
  std::printf("tovrin bridge: warning: could not post a %" PRId32 "-byte frame to port %" PRId64 "; dropped\n", size,
              port);
  std::fflush(stdout);
  return false;
}

}  // namespace tovrin::bridge
