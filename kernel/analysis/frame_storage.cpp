#include "analysis/frame_storage.h"

#include <utility>

namespace tovrin::frame_storage {
namespace {

thread_local Kept* current = nullptr;

}  // namespace

std::vector<uint8_t> take(size_t bytes) {
  // The kept storage is handed out, or freed when too small, before anything
  // is allocated (assign allocates before it frees).
  std::vector<uint8_t> storage = current != nullptr ? std::exchange(current->storage, {}) : std::vector<uint8_t>{};
  if (storage.capacity() < bytes) storage = std::vector<uint8_t>{};
  storage.assign(bytes, 0);
  return storage;
}

void release(std::vector<uint8_t>&& storage) {
  std::vector<uint8_t> released = std::move(storage);
  if (current != nullptr && released.capacity() > current->storage.capacity()) {
    std::swap(current->storage, released);
  }
}

Scope::Scope(Kept& kept) : previous_(current) { current = &kept; }

Scope::~Scope() { current = previous_; }

}  // namespace tovrin::frame_storage
