/*
 * Pins down when a group of photos counts as a burst: sorted by capture time, neighbours lie at
 * most 3 s apart and their file numbers differ by at most one, either way. A table runs whole
 * small groups through classify_burst, and a second test checks that only photos picked by the
 * member indices count. A missing time, number or metadata, or fewer than two members, gives no
 * burst.
 */
#include "analysis/burst.h"

#include <gtest/gtest.h>

#include <limits>

#include "grouping_fixtures.h"

namespace tovrin::pipeline {
namespace {

using testing::make_photos;
using testing::PhotoSpec;

PhotoSpec shot(std::optional<int64_t> time, std::optional<int64_t> number) {
  PhotoSpec spec;
  spec.capture_time = time;
  spec.filename_index = number;
  return spec;
}

TEST(ClassifyBurst, EdgeCases) {
  // Plain 64-bit subtraction would wrap here: max - min comes out as -1, which looks like a gap
  // within both limits. The last two cases expect false.
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* name;
    std::vector<PhotoSpec> shots;
    bool expected;
  };
  const Case cases[] = {
      {"3 s apart, numbers 100 and 101", {shot(0, 100), shot(3, 101)}, true},
      {"4 s apart", {shot(0, 100), shot(4, 101)}, false},
      {"1 s apart, numbers 100 and 102", {shot(0, 100), shot(1, 102)}, false},
      {"1 s apart, numbers 101 then 100", {shot(0, 101), shot(1, 100)}, true},
      {"equal numbers", {shot(0, 7), shot(2, 7)}, true},
      {"no file number", {shot(0, 100), shot(1, std::nullopt)}, false},
      {"no capture time", {shot(std::nullopt, 100), shot(1, 101)}, false},
      {"a single member", {shot(0, 100)}, false},
      {"no members", {}, false},
      {"ordered by time, not member order", {shot(6, 102), shot(0, 100), shot(3, 101)}, true},
      {"a gap in time after sorting", {shot(0, 100), shot(10, 101), shot(3, 101)}, false},
      {"equal times keep member order", {shot(5, 100), shot(5, 101), shot(5, 102)}, true},
      {"equal times, numbers out of step in member order", {shot(5, 100), shot(5, 102), shot(5, 101)}, false},
      {"times at the ends of 64 bits", {shot(min, 1), shot(max, 1)}, false},
      {"numbers at the ends of 64 bits", {shot(0, min), shot(1, max)}, false},
  };
  for (const Case& c : cases) {
    const std::vector<AnalyzedPhoto> photos = make_photos(c.shots);
    std::vector<size_t> members;
    for (size_t i = 0; i < photos.size(); ++i) members.push_back(i);
    EXPECT_EQ(classify_burst(photos, members), c.expected) << c.name;
  }
}

TEST(ClassifyBurst, ReadsOnlyTheGivenMembers) {
  // Photo 1, at 100 s with number 500, would break the run; members 0 and 2 alone are 2 s and one
  // number apart.
  const std::vector<AnalyzedPhoto> photos = make_photos({shot(0, 100), shot(100, 500), shot(2, 101)});
  const std::vector<size_t> members = {0, 2};
  EXPECT_TRUE(classify_burst(photos, members));
  // The same pair as above, but one photo now has no metadata at all.
  AnalyzedPhoto without_metadata = photos[0];
  without_metadata.metadata.reset();
  const std::vector<AnalyzedPhoto> other = {without_metadata, photos[2]};
  const std::vector<size_t> both = {0, 1};
  EXPECT_FALSE(classify_burst(other, both));
}

}  // namespace
}  // namespace tovrin::pipeline
