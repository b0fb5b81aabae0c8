// KernelLibWire: the table of libtovrin_bridge.so's exported entries, each
// looked up by name at its first use and kept from then on. Initialisation
// needs four of them; the buffer and dispatch entries are bound by the first
// call that needs them, so a library lacking one still initialises and only
// that call fails.
//
// Every method calls the entry of the same name (bridge/kernel_abi.h says what
// each does and who owns what). A missing entry throws KernelLibLookupError
// and is looked up again next time. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>

#include "bridge/kernel_abi.h"
#include "bridge_client/external_library.h"

namespace tovrin::app {

class KernelLibWire {
 public:
  explicit KernelLibWire(ExternalLibrary library) : library_(std::move(library)) {}
  KernelLibWire(const KernelLibWire&) = delete;
  KernelLibWire& operator=(const KernelLibWire&) = delete;

  const ExternalLibrary& library() const { return library_; }

  int32_t contentHash();
  void storePostMessage(KernelPostFn post);
  int64_t initHostApi(void* table);
  KernelShutdownFn createShutdownCallback();
  uint8_t* bytesNew(int32_t length);
  uint8_t* bytesResize(uint8_t* bytes, int32_t oldLength, int32_t newLength);
  void bytesFree(uint8_t* bytes, int32_t length);
  void dispatchPrimary(int32_t function, int64_t port, uint8_t* bytes, int32_t capacity, int32_t used);
  KernelFrame dispatchSync(int32_t function, uint8_t* bytes, int32_t capacity, int32_t used);
  void freeSyncReply(KernelFrame frame);

 private:
  // One entry: looked up once, on first use.
  template <typename Fn>
  class Entry {
   public:
    explicit Entry(const char* name) : name_(name) {}
    Fn get(const ExternalLibrary& library) {
      std::lock_guard lock(mutex_);
      // A failed lookup throws and leaves the entry unbound, to be looked up again.
      if (function_ == nullptr) function_ = reinterpret_cast<Fn>(library.lookup(name_));
      return function_;
    }

   private:
    const char* name_;
    std::mutex mutex_;
    Fn function_ = nullptr;
  };

  ExternalLibrary library_;
  Entry<decltype(&kernel_content_hash)> contentHash_{"kernel_content_hash"};
  Entry<decltype(&kernel_store_post_message)> storePostMessage_{"kernel_store_post_message"};
  Entry<decltype(&kernel_init_host_api)> initHostApi_{"kernel_init_host_api"};
  Entry<decltype(&kernel_create_shutdown_callback)> createShutdownCallback_{"kernel_create_shutdown_callback"};
  Entry<decltype(&kernel_bytes_new)> bytesNew_{"kernel_bytes_new"};
  Entry<decltype(&kernel_bytes_resize)> bytesResize_{"kernel_bytes_resize"};
  Entry<decltype(&kernel_bytes_free)> bytesFree_{"kernel_bytes_free"};
  Entry<decltype(&kernel_dispatch_primary)> dispatchPrimary_{"kernel_dispatch_primary"};
  Entry<decltype(&kernel_dispatch_sync)> dispatchSync_{"kernel_dispatch_sync"};
  Entry<decltype(&kernel_free_sync_reply)> freeSyncReply_{"kernel_free_sync_reply"};
};

}  // namespace tovrin::app
