/*
 * Checks how photos are gathered into similar groups, how those groups shrink once exact groups
 * are known, and how the decode thread limit is read from the environment. Small specs become
 * analyzed photos, and the expected groups name them by index into that list. Capture times and
 * filename numbers are chosen so that neighbours form a burst and distant photos do not. The
 * thread limit test changes the process environment and clears its variable at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "analysis/pipeline.h"
#include "grouping_fixtures.h"

namespace tovrin::pipeline {
namespace {

using testing::make_photos;
using testing::PhotoSpec;
using testing::star_embedding;

PhotoSpec similar(size_t k, int64_t time, int64_t number) {
  PhotoSpec spec;
  spec.embedding = star_embedding(k, 0.95);
  spec.capture_time = time;
  spec.filename_index = number;
  return spec;
}

// Sorts copies of the members, then the groups, so the comparison does not depend on the order the
// grouping produced. The burst flag is dropped here and has to be checked separately.
std::vector<std::vector<size_t>> sorted_members(const std::vector<SimilarGroup>& groups) {
  std::vector<std::vector<size_t>> members;
  for (const SimilarGroup& g : groups) {
    std::vector<size_t> m = g.members;
    std::sort(m.begin(), m.end());
    members.push_back(m);
  }
  std::sort(members.begin(), members.end());
  return members;
}

TEST(BuildSimilarGroups, LeavesScreenshotsOutAndMapsBackToPhotoIndexes) {
  std::vector<PhotoSpec> specs = {similar(0, 0, 100), similar(1, 1, 101), similar(2, 2, 102), similar(3, 500, 900)};
  std::vector<AnalyzedPhoto> photos = make_photos(specs);
  photos[1].is_screenshot = true;
  const std::vector<SimilarGroup> groups = build_similar_groups(photos, PipelineConfig{});
  // The third and fourth photos must come back as 2 and 3, their places in `photos`, not as 1 and
  // 2, their places once the screenshot is left out.
  ASSERT_EQ(sorted_members(groups), (std::vector<std::vector<size_t>>{{0, 2, 3}}));
  EXPECT_FALSE(groups[0].is_burst);  // 0, 2 and 3 are no burst (3 is far in time and number)
  photos[3].is_screenshot = true;
  const std::vector<SimilarGroup> burst = build_similar_groups(photos, PipelineConfig{});
  ASSERT_EQ(sorted_members(burst), (std::vector<std::vector<size_t>>{{0, 2}}));
  EXPECT_FALSE(burst[0].is_burst);  // numbers 100 and 102
  // Now the numbers 100 and 101 follow each other, two seconds apart. Photo 1 also carries 101 but
  // is still a screenshot, so it does not take part.
  photos[2].metadata->filename_index = 101;
  EXPECT_TRUE(build_similar_groups(photos, PipelineConfig{})[0].is_burst);
}

TEST(BuildSimilarGroups, RespectsCrossRootSetting) {
  std::vector<PhotoSpec> specs = {similar(0, 0, 1), similar(1, 0, 2)};
  specs[1].root = 1;
  const std::vector<AnalyzedPhoto> photos = make_photos(specs);
  PipelineConfig config;
  // The default configuration lets groups span roots, so the two photos pair up until the setting
  // is turned off.
  EXPECT_EQ(build_similar_groups(photos, config).size(), 1u);
  config.allow_cross_root = false;
  EXPECT_TRUE(build_similar_groups(photos, config).empty());
}

TEST(SuppressRedundantSimilarGroups, Cases) {
  // Photos 0..3 form a burst, 4..5 are far apart.
  const std::vector<AnalyzedPhoto> photos = make_photos({similar(0, 0, 10), similar(1, 1, 11), similar(2, 2, 12),
                                                         similar(3, 3, 13), similar(4, 100, 50), similar(5, 900, 90)});
  struct Case {
    const char* name;
    std::vector<SimilarGroup> similar;
    std::vector<std::vector<size_t>> exact;
    std::vector<SimilarGroup> expected;
  };
  // The flag is worked out again from what is left: 2 and 3 have times 2 and 3 and numbers 12 and
  // 13, hence a burst. Taking {0,1} from {0,1,2} leaves a single photo, which is no group. In the
  // last case one exact pair takes a member from each of two groups.
  const Case cases[] = {
      {"no exact groups: unchanged", {{{0, 1, 4}, false}}, {}, {{{0, 1, 4}, false}}},
      {"{a,b,c,d} minus exact {a,b} becomes {c,d} with a new burst flag",
       {{{4, 5, 2, 3}, false}},
       {{4, 5}},
       {{{2, 3}, true}}},
      {"{a,b,c} minus exact {a,b} disappears", {{{0, 1, 2}, true}}, {{0, 1}}, {}},
      {"burst flag cleared when the rest is no burst", {{{0, 1, 4, 5}, false}}, {{0, 1}}, {{{4, 5}, false}}},
      {"order of groups and members kept",
       {{{3, 0, 2}, true}, {{5, 1, 4}, false}},
       {{0, 5}},
       {{{3, 2}, true}, {{1, 4}, false}}},
  };
  for (const Case& c : cases) {
    const std::vector<SimilarGroup> result = suppress_redundant_similar_groups(c.similar, c.exact, photos);
    ASSERT_EQ(result.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < result.size(); ++i) {
      // Compared without sorting, because the order of members is part of what is checked.
      EXPECT_EQ(result[i].members, c.expected[i].members) << c.name;
      EXPECT_EQ(result[i].is_burst, c.expected[i].is_burst) << c.name;
    }
  }
}

TEST(DecodeThreadCap, ReadsTheEnvironment) {
  struct Case {
    const char* value;  // null: unset
    std::optional<uint64_t> expected;
  };
  // Surrounding whitespace is dropped, including the non-ASCII U+3000 and U+00A0, and one plus
  // sign is accepted. Zero gives no cap, and neither does a number past the largest uint64_t: the
  // value ending in 615 fits, the one ending in 616 does not. The \xff literal is split because a
  // hex escape would otherwise swallow the 4.
  const Case cases[] = {
      {nullptr, std::nullopt},
      {"4", 4},
      {" \t4\n ", 4},
      {"\u3000"
       "4"
       "\u00a0",
       4},
      {"+2", 2},
      {"0", std::nullopt},
      {"-1", std::nullopt},
      {"four", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++2", std::nullopt},
      {"2 3", std::nullopt},
      {"18446744073709551615", 18446744073709551615u},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"\xff"
       "4",
       std::nullopt},
      {"٤", std::nullopt},  // a non-ASCII digit
  };
  for (const Case& c : cases) {
    if (c.value) {
      setenv("TOVRIN_MAX_DECODE_THREADS", c.value, 1);
    } else {
      unsetenv("TOVRIN_MAX_DECODE_THREADS");
    }
    // The variable changes between calls in one process, so a value remembered from the first call
    // would fail here.
    EXPECT_EQ(decode_thread_cap(), c.expected) << (c.value ? c.value : "(unset)");
  }
  unsetenv("TOVRIN_MAX_DECODE_THREADS");
}

}  // namespace
}  // namespace tovrin::pipeline
