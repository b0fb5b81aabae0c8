// A test host for libtovrin_bridge.so: loads the built library with dlopen,
// binds its C entries by name as the user interface does, supplies the post
// function and a registry of receive ports, and decodes reply frames.
//
// The library path comes from the compile definition TOVRIN_BRIDGE_LIBRARY,
// else from $TOVRIN_TEST_BUILD_DIR/kernel/libtovrin_bridge.so.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/function_numbers.h"
#include "bridge/kernel_abi.h"
#include "bridge/record_codec.h"

namespace tovrin::testing {

using Bytes = std::vector<uint8_t>;

// One frame as received: the action byte and the payload after it.
struct ReceivedFrame {
  uint8_t action = 0;
  Bytes payload;
  uint64_t sequence = 0;  // arrival order across all ports

  // The payload decoded as one T that fills it exactly.
  template <typename T>
  T decode() const {
    bridge::RecordReader reader(payload);
    T value = bridge::RecordCodec::decode<T>(reader);
    if (reader.remaining() != 0) throw std::runtime_error("frame payload longer than its value");
    return value;
  }
  std::string text() const { return decode<std::string>(); }
};

// The library's entries, bound by name.
struct BridgeEntries {
  decltype(&kernel_content_hash) content_hash;
  decltype(&kernel_store_post_message) store_post_message;
  decltype(&kernel_init_host_api) init_host_api;
  decltype(&kernel_create_shutdown_callback) create_shutdown_callback;
  decltype(&kernel_dispatch_primary) dispatch_primary;
  decltype(&kernel_dispatch_sync) dispatch_sync;
  decltype(&kernel_free_sync_reply) free_sync_reply;
  decltype(&kernel_bytes_new) bytes_new;
  decltype(&kernel_bytes_resize) bytes_resize;
  decltype(&kernel_bytes_free) bytes_free;
  decltype(&kernel_free_reply_buffer) free_reply_buffer;
  decltype(&kernel_deliver_callback_output) deliver_callback_output;
};

class BridgeHost {
 public:
  // The process's one host; loads the library at first use. The library's
  // state (post function, worker pool) is process-wide, like the host's.
  static BridgeHost& instance() {
    static BridgeHost* const host = new BridgeHost();
    return *host;
  }

  static std::string library_path() {
#ifdef TOVRIN_BRIDGE_LIBRARY
    return TOVRIN_BRIDGE_LIBRARY;
#else
    const char* build = std::getenv("TOVRIN_TEST_BUILD_DIR");
    if (build == nullptr) throw std::runtime_error("TOVRIN_TEST_BUILD_DIR is not set");
    return std::string(build) + "/kernel/libtovrin_bridge.so";
#endif
  }

  const BridgeEntries& entries() const { return entries_; }

  // A new open receive port.
  int64_t open_port() {
    std::lock_guard lock(mutex_);
    const int64_t port = next_port_++;
    ports_[port];
    return port;
  }

  // Closes the port: later posts to it are refused; frames already received stay readable.
  void close_port(int64_t port) {
    std::lock_guard lock(mutex_);
    ports_[port].open = false;
  }

  // The port accepts `count` more frames and then closes itself, inside the
  // post that delivered the last one (so the library's next post is refused).
  void close_after(int64_t port, int count) {
    std::lock_guard lock(mutex_);
    ports_[port].accept_left = count;
  }

  // The action bytes of the frames the port refused once closed, in order.
  std::vector<uint8_t> refused_actions(int64_t port) {
    std::lock_guard lock(mutex_);
    return ports_[port].refused;
  }

  // The next frame received on `port`; nothing after `timeout`.
  std::optional<ReceivedFrame> next_frame(int64_t port, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    Port& state = ports_[port];
    if (!arrived_.wait_for(lock, timeout, [&] { return !state.frames.empty(); })) return std::nullopt;
    ReceivedFrame frame = std::move(state.frames.front());
    state.frames.pop_front();
    return frame;
  }

  // True when nothing arrives on `port` within `wait`.
  bool stays_quiet(int64_t port, std::chrono::milliseconds wait = std::chrono::milliseconds(200)) {
    return !next_frame(port, wait).has_value();
  }

  // Copies `arguments` into a buffer of the library, grown the way the user
  // interface grows it (to `capacity` when larger), and returns (buffer, capacity).
  std::pair<uint8_t*, int32_t> argument_buffer(const Bytes& arguments, size_t capacity = 0) {
    capacity = std::max(capacity, arguments.size());
    uint8_t* buffer = entries_.bytes_new(0);
    if (capacity != 0) {
      buffer = entries_.bytes_resize(buffer, 0, static_cast<int32_t>(capacity));
      if (!arguments.empty()) std::memcpy(buffer, arguments.data(), arguments.size());
    }
    return {buffer, static_cast<int32_t>(capacity)};
  }

  // Dispatches asynchronous function `function` with reply port `port`; the
  // buffer holds `arguments` and may be larger (`capacity`).
  void dispatch(int32_t function, int64_t port, const Bytes& arguments, size_t capacity = 0) {
    auto [buffer, allocated] = argument_buffer(arguments, capacity);
    entries_.dispatch_primary(function, port, buffer, allocated, static_cast<int32_t>(arguments.size()));
  }

  // Calls asynchronous `function` on a port of its own and returns its one reply.
  ReceivedFrame call(int32_t function, const Bytes& arguments = {}) {
    const int64_t port = open_port();
    dispatch(function, port, arguments);
    std::optional<ReceivedFrame> reply = next_frame(port);
    if (!reply) throw std::runtime_error("no reply from function " + std::to_string(function));
    close_port(port);
    return std::move(*reply);
  }

  // Calls synchronous `function` and returns its frame (released through the library).
  Bytes call_sync(int32_t function, const Bytes& arguments) {
    auto [buffer, capacity] = argument_buffer(arguments);
    const KernelFrame frame = entries_.dispatch_sync(function, buffer, capacity, capacity);
    Bytes bytes(frame.ptr, frame.ptr + frame.len);
    entries_.free_sync_reply(frame.ptr, frame.len);
    return bytes;
  }

  // The same three by the function's name in the numbers' table.
  void dispatch(bridge::FunctionNumber function, int64_t port, const Bytes& arguments, size_t capacity = 0) {
    dispatch(bridge::wire_number(function), port, arguments, capacity);
  }
  ReceivedFrame call(bridge::FunctionNumber function, const Bytes& arguments = {}) {
    return call(bridge::wire_number(function), arguments);
  }
  Bytes call_sync(bridge::FunctionNumber function, const Bytes& arguments) {
    return call_sync(bridge::wire_number(function), arguments);
  }

 private:
  struct Port {
    bool open = true;
    int accept_left = -1;  // -1: no limit
    std::deque<ReceivedFrame> frames;
    std::vector<uint8_t> refused;  // action bytes of the frames refused after closing
  };

  BridgeHost() {
    const std::string path = library_path();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    bind(entries_.content_hash, "kernel_content_hash");
    bind(entries_.store_post_message, "kernel_store_post_message");
    bind(entries_.init_host_api, "kernel_init_host_api");
    bind(entries_.create_shutdown_callback, "kernel_create_shutdown_callback");
    bind(entries_.dispatch_primary, "kernel_dispatch_primary");
    bind(entries_.dispatch_sync, "kernel_dispatch_sync");
    bind(entries_.free_sync_reply, "kernel_free_sync_reply");
    bind(entries_.bytes_new, "kernel_bytes_new");
    bind(entries_.bytes_resize, "kernel_bytes_resize");
    bind(entries_.bytes_free, "kernel_bytes_free");
    bind(entries_.free_reply_buffer, "kernel_free_reply_buffer");
    bind(entries_.deliver_callback_output, "kernel_deliver_callback_output");
    entries_.store_post_message(&BridgeHost::post);
    entries_.init_host_api(nullptr);
    shutdown_ = entries_.create_shutdown_callback();
  }

  template <typename F>
  void bind(F& entry, const char* name) {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing entry ") + name);
    entry = reinterpret_cast<F>(symbol);
  }

  // The post function handed to the library; runs on the library's threads.
  static bool post(int64_t port, uint8_t* ptr, int32_t len, KernelReleaseFn release) {
    BridgeHost& host = instance();
    {
      std::lock_guard lock(host.mutex_);
      auto it = host.ports_.find(port);
      if (it == host.ports_.end()) return false;
      Port& state = it->second;
      if (!state.open) {
        state.refused.push_back(len > 0 ? ptr[0] : 0xFF);
        return false;
      }
      ReceivedFrame frame;
      frame.action = len > 0 ? ptr[0] : 0xFF;
      frame.sequence = ++host.arrivals_;
      if (len > 1) frame.payload.assign(ptr + 1, ptr + len);
      state.frames.push_back(std::move(frame));
      if (state.accept_left > 0 && --state.accept_left == 0) state.open = false;
    }
    host.arrived_.notify_all();
    // The frame was copied, so this host is done with it at once.
    release(ptr, len);
    return true;
  }

  void* handle_ = nullptr;
  BridgeEntries entries_{};
  KernelShutdownFn shutdown_ = nullptr;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<int64_t, Port> ports_;
  int64_t next_port_ = 1000;
  uint64_t arrivals_ = 0;
};

// Encodes arguments one after another, in wire order.
template <typename... Args>
Bytes encode_arguments(const Args&... arguments) {
  bridge::RecordWriter out;
  (bridge::RecordCodec::encode(out, arguments), ...);
  bridge::OwnedBytes bytes = out.take();
  return Bytes(bytes.data(), bytes.data() + bytes.size());
}

}  // namespace tovrin::testing
