#include "analysis/frame_storage.h"

#include <algorithm>
#include <utility>

namespace tovrin::frame_storage {
namespace {

thread_local Kept* current = nullptr;

// Rows of sums kept per thread: the resizes of one photo hold eight.
constexpr size_t kKeptSums = 8;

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

std::vector<float> take_sums(size_t count) {
  std::vector<float> sums;
  if (current != nullptr) {
    // The smallest kept storage that fits.
    auto& kept = current->sums;
    auto best = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      if (it->capacity() >= count && (best == kept.end() || it->capacity() < best->capacity())) best = it;
    }
    if (best != kept.end()) {
      sums = std::move(*best);
      kept.erase(best);
    }
  }
  sums.resize(count);
  return sums;
}

void release_sums(std::vector<float>&& sums) {
  std::vector<float> released = std::move(sums);
  if (current == nullptr) return;
  auto& kept = current->sums;
  kept.push_back(std::move(released));
  if (kept.size() > kKeptSums) {
    kept.erase(std::min_element(kept.begin(), kept.end(),
                                [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); }));
  }
}

Scope::Scope(Kept& kept) : previous_(current) { current = &kept; }

Scope::~Scope() { current = previous_; }

}  // namespace tovrin::frame_storage
