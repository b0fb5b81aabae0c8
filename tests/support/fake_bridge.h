// The test side of the fake bridge library (tests/app/bridge_client/fake_bridge_library.cpp):
// where each built variant lies, and its controls, bound by name. Opening a
// variant's path again gives the very library the client loaded from it.
//
// The variants' folder comes from the compile definition TOVRIN_FAKE_BRIDGE_DIR.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovrin::testing {

enum class FakeBridgeVariant { complete, otherHash, withoutPost, withoutDispatchSync };

// The folder holding the variant's libtovrin_bridge.so.
inline std::string fakeBridgeDir(FakeBridgeVariant variant) {
  const char* names[] = {"complete", "other_hash", "without_post", "without_dispatch_sync"};
  return std::string(TOVRIN_FAKE_BRIDGE_DIR) + "/" + names[static_cast<int>(variant)];
}

inline std::string fakeBridgePath(FakeBridgeVariant variant) { return fakeBridgeDir(variant) + "/libtovrin_bridge.so"; }

class FakeBridge {
 public:
  explicit FakeBridge(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    post_ = bind<decltype(post_)>("fake_bridge_post");
    releasesOf_ = bind<decltype(releasesOf_)>("fake_bridge_releases_of");
    count_ = bind<decltype(count_)>("fake_bridge_count");
    postFrame_ = bind<decltype(postFrame_)>("fake_bridge_post_frame");
    lastRequest_ = bind<decltype(lastRequest_)>("fake_bridge_last_request");
    setSyncReply_ = bind<decltype(setSyncReply_)>("fake_bridge_set_sync_reply");
  }
  explicit FakeBridge(FakeBridgeVariant variant) : FakeBridge(fakeBridgePath(variant)) {}

  // Posts [action, id] through the post function the client stored: 1 taken,
  // 0 refused (freed by the fake), -1 no post function stored yet.
  int post(int64_t port, uint8_t action, int32_t id) const { return post_(port, action, id); }
  // How often the frame `id` was released through kernel_free_reply_buffer.
  int releasesOf(int32_t id) const { return releasesOf_(id); }
  // One of the fake's counts (see fake_bridge_count).
  int count(const char* name) const { return count_(name); }

  // Posts the frame `bytes` to `port`; answers as post().
  int postFrame(int64_t port, const std::vector<uint8_t>& bytes) const {
    return postFrame_(port, bytes.data(), static_cast<int32_t>(bytes.size()));
  }

  // The last request the fake was dispatched (port 0 for the synchronous call).
  struct Request {
    int32_t function = 0;
    int64_t port = 0;
    int32_t capacity = 0;
    std::vector<uint8_t> bytes;  // the used bytes
  };
  Request lastRequest() const {
    Request request;
    std::vector<uint8_t> room(1 << 16);
    const int32_t used = lastRequest_(&request.function, &request.port, &request.capacity, room.data(),
                                      static_cast<int32_t>(room.size()));
    if (used < 0) throw std::runtime_error("the fake bridge got no request yet");
    room.resize(static_cast<size_t>(used));
    request.bytes = std::move(room);
    return request;
  }

  // The frame the fake's kernel_dispatch_sync answers from now on.
  void setSyncReply(const std::vector<uint8_t>& frame) const {
    setSyncReply_(frame.data(), static_cast<int32_t>(frame.size()));
  }

 private:
  template <typename F>
  F bind(const char* name) {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing control ") + name);
    return reinterpret_cast<F>(symbol);
  }

  void* handle_ = nullptr;
  int (*post_)(int64_t, uint8_t, int32_t) = nullptr;
  int (*releasesOf_)(int32_t) = nullptr;
  int (*count_)(const char*) = nullptr;
  int (*postFrame_)(int64_t, const uint8_t*, int32_t) = nullptr;
  int32_t (*lastRequest_)(int32_t*, int64_t*, int32_t*, uint8_t*, int32_t) = nullptr;
  void (*setSyncReply_)(const uint8_t*, int32_t) = nullptr;
};

}  // namespace tovrin::testing
