// Storage for the frames of decoded photos, reused from one photo to the next
// on a thread. A frame of a large photo is tens of megabytes, and fresh memory
// of that size costs a page fault for every 4 KiB written to it the first
// time, on some machines longer than decoding into it; the allocator gives
// frames that large straight back to the system when they are freed.
//
// While a Scope is alive on a thread, the storage of the frame released last
// on that thread is kept, and the next frame taken there reuses it. Without a
// Scope, taking allocates and releasing frees. One frame is kept at most, and
// it is handed out before any other is allocated, so keeping it adds nothing
// to the frames a thread holds at its busiest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovrin::frame_storage {

// The storage kept for one thread; owned by whoever opens Scopes over it,
// and outliving them.
struct Kept {
  std::vector<uint8_t> storage;
  std::vector<std::vector<float>> sums;  // the resizes' rows of sums, kept alike
};

// `bytes` zero bytes, in the kept storage when it is large enough.
std::vector<uint8_t> take(size_t bytes);

// Keeps `storage` (the released frame's pixels) for the next take on this
// thread when a Scope is open; frees it otherwise, or when what is kept is larger.
void release(std::vector<uint8_t>&& storage);

// Rows of sums for a resize: `count` floats whose values are unset (left from
// an earlier use, or zero). Kept in the same way as frames, a few of them
// (every resize of a photo holds some), each handed to the next take on this
// thread that fits in it.
std::vector<float> take_sums(size_t count);
void release_sums(std::vector<float>&& sums);

// Makes `kept` this thread's storage until the Scope ends; Scopes nest.
class Scope {
 public:
  explicit Scope(Kept& kept);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Kept* previous_;
};

}  // namespace tovrin::frame_storage
