// A stand-in for libtovrin_bridge.so, built by the tests in several variants
// (fake_bridge.cmake): it exports the C entries, records how the client used
// them (every request it was dispatched, every buffer and reply freed) and
// every frame it got back, lets a test post frames as the library's threads
// would, and answers the synchronous call with a frame the test chooses. The FAKE_* definitions make the variants:
// another content hash, or an entry left out.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "bridge/content_hash.h"
#include "bridge/kernel_abi.h"

namespace {

#ifndef FAKE_CONTENT_HASH_OFFSET
#define FAKE_CONTENT_HASH_OFFSET 0
#endif

std::atomic<KernelPostFn> stored_post{nullptr};
std::atomic<int> host_api_calls{0};
std::atomic<bool> host_api_table_was_null{true};
std::atomic<int> shutdown_callbacks_created{0};
std::atomic<int> shutdown_callbacks_run{0};
std::atomic<int> refused_posts{0};
std::atomic<int> request_buffers_freed{0};
std::atomic<int> sync_replies_freed{0};

// The last request dispatched, asynchronous or synchronous.
struct Request {
  int32_t function = 0;
  int64_t port = 0;
  int32_t capacity = 0;
  std::vector<uint8_t> bytes;  // the used bytes
};
std::mutex request_mutex;
Request last_request;
int requests = 0;
std::vector<uint8_t> sync_reply{0, 1};  // success, true

int requests_made() {
  std::lock_guard lock(request_mutex);
  return requests;
}

void record_request(int32_t func, int64_t port, uint8_t* buf, int32_t capacity, int32_t used) {
  std::lock_guard lock(request_mutex);
  last_request = Request{func, port, capacity, std::vector<uint8_t>(buf, buf + used)};
  ++requests;
  std::free(buf);
}

// How often each frame id (the int32 after the action byte) was released.
std::mutex release_mutex;
std::map<int32_t, int> releases;

int32_t frame_id(const uint8_t* frame, int32_t length) {
  int32_t id = -1;
  if (length >= 5) std::memcpy(&id, frame + 1, sizeof id);
  return id;
}

// What posting becomes once the host runtime shut down, as in the real library.
bool accept_and_drop(int64_t, uint8_t* ptr, int32_t len, KernelReleaseFn release) {
  release(ptr, len);
  return true;
}

void on_shutdown() {
  shutdown_callbacks_run.fetch_add(1);
  stored_post.store(&accept_and_drop);
}

}  // namespace

extern "C" {

TOVRIN_EXPORT int32_t kernel_content_hash(void) { return tovrin::bridge::kContentHash + FAKE_CONTENT_HASH_OFFSET; }

#ifndef FAKE_WITHOUT_POST
TOVRIN_EXPORT void kernel_store_post_message(KernelPostFn post) { stored_post.store(post); }
#endif

TOVRIN_EXPORT int64_t kernel_init_host_api(void* table) {
  host_api_calls.fetch_add(1);
  if (table != nullptr) host_api_table_was_null.store(false);
  return 0;
}

TOVRIN_EXPORT KernelShutdownFn kernel_create_shutdown_callback(void) {
  shutdown_callbacks_created.fetch_add(1);
  return &on_shutdown;
}

TOVRIN_EXPORT uint8_t* kernel_bytes_new(int32_t len) {
  return len == 0 ? nullptr : static_cast<uint8_t*>(std::calloc(static_cast<size_t>(len), 1));
}

TOVRIN_EXPORT uint8_t* kernel_bytes_resize(uint8_t* ptr, int32_t, int32_t new_len) {
  return static_cast<uint8_t*>(std::realloc(ptr, static_cast<size_t>(new_len)));
}

TOVRIN_EXPORT void kernel_bytes_free(uint8_t* ptr, int32_t) {
  request_buffers_freed.fetch_add(1);
  std::free(ptr);
}

TOVRIN_EXPORT void kernel_dispatch_primary(int32_t func, int64_t port, uint8_t* buf, int32_t capacity, int32_t used) {
  record_request(func, port, buf, capacity, used);
}

#ifndef FAKE_WITHOUT_DISPATCH_SYNC
TOVRIN_EXPORT KernelFrame kernel_dispatch_sync(int32_t func, uint8_t* buf, int32_t capacity, int32_t used) {
  record_request(func, 0, buf, capacity, used);
  std::lock_guard lock(request_mutex);
  auto* frame = static_cast<uint8_t*>(std::malloc(sync_reply.size()));
  std::memcpy(frame, sync_reply.data(), sync_reply.size());
  return KernelFrame{frame, static_cast<int32_t>(sync_reply.size())};
}
#endif

TOVRIN_EXPORT void kernel_free_sync_reply(uint8_t* ptr, int32_t) {
  sync_replies_freed.fetch_add(1);
  std::free(ptr);
}

TOVRIN_EXPORT void kernel_free_reply_buffer(uint8_t* ptr, int32_t len) {
  {
    std::lock_guard lock(release_mutex);
    ++releases[frame_id(ptr, len)];
  }
  std::free(ptr);
}

TOVRIN_EXPORT void kernel_deliver_callback_output(void) {}

// --- Controls for the tests (not part of the real library) ---

// Posts the frame [action, id] to `port` as a library thread would: 1 when the
// port took it, 0 when it was refused (the frame is then freed here), -1
// without a stored post function.
TOVRIN_EXPORT int fake_bridge_post(int64_t port, uint8_t action, int32_t id) {
  const KernelPostFn post = stored_post.load();
  if (post == nullptr) return -1;
  auto* frame = static_cast<uint8_t*>(std::malloc(5));
  frame[0] = action;
  std::memcpy(frame + 1, &id, sizeof id);
  if (post(port, frame, 5, &kernel_free_reply_buffer)) return 1;
  refused_posts.fetch_add(1);
  std::free(frame);
  return 0;
}

// Posts a copy of the frame `bytes` to `port`; answers as fake_bridge_post.
TOVRIN_EXPORT int fake_bridge_post_frame(int64_t port, const uint8_t* bytes, int32_t length) {
  const KernelPostFn post = stored_post.load();
  if (post == nullptr) return -1;
  auto* frame = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length > 0 ? length : 1)));
  if (length > 0) std::memcpy(frame, bytes, static_cast<size_t>(length));
  if (post(port, frame, length, &kernel_free_reply_buffer)) return 1;
  refused_posts.fetch_add(1);
  std::free(frame);
  return 0;
}

// The last request dispatched: its function number, port (0 for the
// synchronous call) and capacity, and up to `room` of its used bytes copied to
// `bytes`. Answers the used length, -1 before any request.
TOVRIN_EXPORT int32_t fake_bridge_last_request(int32_t* function, int64_t* port, int32_t* capacity, uint8_t* bytes,
                                               int32_t room) {
  std::lock_guard lock(request_mutex);
  if (requests == 0) return -1;
  *function = last_request.function;
  *port = last_request.port;
  *capacity = last_request.capacity;
  const auto used = static_cast<int32_t>(last_request.bytes.size());
  // An empty request or frame has no bytes to point at: memcpy must not see its null pointer.
  const int32_t copied = std::min(used, room);
  if (copied > 0) std::memcpy(bytes, last_request.bytes.data(), static_cast<size_t>(copied));
  return used;
}

// The frame kernel_dispatch_sync answers from now on.
TOVRIN_EXPORT void fake_bridge_set_sync_reply(const uint8_t* bytes, int32_t length) {
  std::lock_guard lock(request_mutex);
  sync_reply.assign(bytes, bytes + length);
}

// How often the frame with `id` came back through kernel_free_reply_buffer.
TOVRIN_EXPORT int fake_bridge_releases_of(int32_t id) {
  std::lock_guard lock(release_mutex);
  const auto found = releases.find(id);
  return found == releases.end() ? 0 : found->second;
}

// A count of the fake: "host_api_calls", "shutdown_callbacks_created",
// "shutdown_callbacks_run", "refused_posts", "host_api_table_was_null",
// "requests", "request_buffers_freed", "sync_replies_freed"; -1 for another name.
TOVRIN_EXPORT int fake_bridge_count(const char* name) {
  const std::map<std::string_view, int> counts{{"host_api_calls", host_api_calls.load()},
                                               {"host_api_table_was_null", host_api_table_was_null.load() ? 1 : 0},
                                               {"shutdown_callbacks_created", shutdown_callbacks_created.load()},
                                               {"shutdown_callbacks_run", shutdown_callbacks_run.load()},
                                               {"refused_posts", refused_posts.load()},
                                               {"requests", requests_made()},
                                               {"request_buffers_freed", request_buffers_freed.load()},
                                               {"sync_replies_freed", sync_replies_freed.load()}};
  const auto found = counts.find(name);
  return found == counts.end() ? -1 : found->second;
}

}  // extern "C"
