#include "analysis/frame_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace tovrin::frame_storage {
namespace {

bool all_zero(const std::vector<uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A released frame full of pixels; its storage's address tells whether a later take reused it.
const uint8_t* release_filled(size_t bytes) {
  std::vector<uint8_t> frame = take(bytes);
  std::fill(frame.begin(), frame.end(), uint8_t(0xAB));
  const uint8_t* address = frame.data();
  release(std::move(frame));
  return address;
}

TEST(FrameStorage, TakesZeroBytesReusingTheFrameReleasedLastInAScope) {
  struct Case {
    const char* name;
    size_t released;
    size_t taken;
    bool reused;
  };
  const Case cases[] = {
      {"same size", 1 << 20, 1 << 20, true},
      {"smaller frame next", 1 << 20, 1000, true},
      {"larger frame next", 1000, 1 << 20, false},
      {"empty frame next", 1 << 20, 0, true},
  };
  for (const Case& c : cases) {
    Kept kept;
    const Scope scope(kept);
    const uint8_t* released = release_filled(c.released);
    const std::vector<uint8_t> frame = take(c.taken);
    EXPECT_EQ(frame.size(), c.taken) << c.name;
    EXPECT_TRUE(all_zero(frame)) << c.name;  // never the last photo's pixels
    if (c.reused && c.taken > 0) {
      EXPECT_EQ(frame.data(), released) << c.name;
    }
    EXPECT_EQ(kept.storage.capacity(), 0u) << c.name;  // handed out or freed, never held beside it
  }
}

TEST(FrameStorage, KeepsTheLargerOfTwoReleasedFrames) {
  Kept kept;
  const Scope scope(kept);
  std::vector<uint8_t> large = take(1 << 20);
  std::vector<uint8_t> small = take(1000);
  const uint8_t* large_address = large.data();
  release(std::move(large));
  release(std::move(small));
  EXPECT_EQ(kept.storage.data(), large_address);
  EXPECT_EQ(take(5000).data(), large_address);
}

TEST(FrameStorage, KeepsNothingOutsideAScope) {
  Kept kept;
  { const Scope scope(kept); }
  release_filled(1 << 20);
  EXPECT_EQ(kept.storage.capacity(), 0u);
  EXPECT_TRUE(all_zero(take(1 << 20)));
}

TEST(FrameStorage, ScopesNestAndBelongToTheirThread) {
  Kept outer;
  Kept inner;
  const Scope outer_scope(outer);
  {
    const Scope inner_scope(inner);
    release_filled(1000);
  }
  release_filled(2000);
  EXPECT_EQ(inner.storage.capacity(), 1000u);
  EXPECT_EQ(outer.storage.capacity(), 2000u);
  std::thread([] { release_filled(3000); }).join();  // no scope on that thread
  EXPECT_EQ(outer.storage.capacity(), 2000u);
}

// Rows of sums: released ones of these sizes, then one taken; which of them
// (by index) it reuses, or -1 for fresh storage.
TEST(FrameStorage, SumsReuseTheSmallestKeptStorageThatFits) {
  struct Case {
    const char* name;
    std::vector<size_t> released;
    size_t taken;
    int reused;
  };
  const Case cases[] = {
      {"nothing kept", {}, 100, -1},
      {"one that fits", {1000}, 1000, 0},
      {"the smallest that fits", {5000, 800, 2000, 1200}, 1100, 3},
      {"none fits", {100, 200}, 300, -1},
      // Eight are kept at most: the smallest one goes.
      {"the ninth release drops the smallest", {900, 10, 20, 30, 40, 50, 60, 70, 80}, 5, 2},
  };
  for (const Case& c : cases) {
    Kept kept;
    const Scope scope(kept);
    // All taken before any is released, so that each is storage of its own.
    std::vector<std::vector<float>> held;
    std::vector<const float*> addresses;
    for (size_t count : c.released) {
      held.push_back(take_sums(count));
      addresses.push_back(held.back().data());
    }
    for (auto& sums : held) release_sums(std::move(sums));
    const std::vector<float> sums = take_sums(c.taken);
    EXPECT_EQ(sums.size(), c.taken) << c.name;
    if (c.reused >= 0) {
      EXPECT_EQ(sums.data(), addresses[size_t(c.reused)]) << c.name;
    } else {
      EXPECT_EQ(std::count(addresses.begin(), addresses.end(), sums.data()), 0) << c.name;
    }
    EXPECT_LE(kept.sums.size(), 8u) << c.name;
  }
}

TEST(FrameStorage, KeepsNoSumsOutsideAScope) {
  Kept kept;
  { const Scope scope(kept); }
  release_sums(take_sums(1000));
  EXPECT_TRUE(kept.sums.empty());
}

}  // namespace
}  // namespace tovrin::frame_storage
