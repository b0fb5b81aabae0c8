// The kept similar groups: a change to any one input of the grouping must
// give another digest (else a rescan would take groups made of other
// inputs), and only an exact encoding of groups of these photos is taken.
#include "analysis/grouping_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "grouping_fixtures.h"

namespace tovrin::pipeline {
namespace {

// Four photos: two similar shots of a burst, a screenshot, one without
// metadata or features; photos 0 and 3 share a pixel hash.
struct GroupingInputs {
  std::vector<AnalyzedPhoto> photos;
  std::vector<std::vector<size_t>> exact_groups{{0, 3}};
  PipelineConfig config;

  GroupingInputs() {
    for (size_t i = 0; i < 4; ++i) {
      AnalyzedPhoto photo;
      photo.path = "/photos/IMG_" + std::to_string(100 + i) + ".jpg";
      photo.index = i;
      photo.root = i % 2;
      // Photo 3 stays without metadata and features so that the changes that add them have a photo
      // to act on.
      if (i < 3) {
        photo.metadata = PhotoMetadata{};
        photo.metadata->capture_time = 1'600'000'000 + int64_t(i);
        photo.metadata->filename_index = int64_t(100 + i);
        photo.features = Features{EmbeddingFeatures{testing::planar_embedding(double(i))}};
      }
      photo.pixel_hash = PixelHash{uint8_t(i % 3)};
      photos.push_back(std::move(photo));
    }
    photos[2].is_screenshot = true;
  }

  // Computed anew from the current fields at each call, so an edit made after construction is
  // reflected.
  GroupingDigest digest() const { return grouping_inputs_digest(photos, exact_groups, config); }
};

// One named edit of the inputs. It should touch a single value, so that a failing name points at
// the input concerned.
struct InputChange {
  std::string name;
  std::function<void(GroupingInputs&)> apply;
};

TEST(GroupingMemoDigest, EveryInputTheGroupingReadsChangesTheDigest) {
  const GroupingDigest before = GroupingInputs().digest();
  // Each new value has to differ from what the constructor or the PipelineConfig defaults give, or
  // the digests would rightly be equal. Photo 1, for example, goes from root 1 to 0 and from
  // capture time 1'600'000'001 to 1'600'000'901. The cross-root flag is inverted, so that it
  // changes whatever its default is.
  const std::vector<InputChange> changes = {
      {"screenshot flag", [](GroupingInputs& in) { in.photos[0].is_screenshot = true; }},
      {"root", [](GroupingInputs& in) { in.photos[1].root = 0; }},
      {"capture time", [](GroupingInputs& in) { in.photos[1].metadata->capture_time = 1'600'000'901; }},
      {"capture time gone", [](GroupingInputs& in) { in.photos[1].metadata->capture_time.reset(); }},
      {"file-name number", [](GroupingInputs& in) { in.photos[1].metadata->filename_index = 7; }},
      {"file-name number gone", [](GroupingInputs& in) { in.photos[1].metadata->filename_index.reset(); }},
      {"metadata gone", [](GroupingInputs& in) { in.photos[0].metadata.reset(); }},
      {"metadata added", [](GroupingInputs& in) { in.photos[3].metadata = PhotoMetadata{}; }},
      {"one embedding bit",
       [](GroupingInputs& in) {
         // Flips the lowest bit of the float, the smallest change it can have: photo 0 lies at 0
         // degrees, so its first component goes from 1.0 to the next float above. The bits are
         // copied with memcpy because reading a float through an integer pointer is undefined
         // behaviour.
         float& value = in.photos[0].features->embedding.values[0];
         uint32_t bits = 0;
         std::memcpy(&bits, &value, sizeof bits);
         bits ^= 1;
         std::memcpy(&value, &bits, sizeof bits);
       }},
      {"embedding gone", [](GroupingInputs& in) { in.photos[1].features.reset(); }},
      {"embedding added",
       [](GroupingInputs& in) { in.photos[3].features = Features{EmbeddingFeatures{testing::planar_embedding(9)}}; }},
      {"two photos swapped", [](GroupingInputs& in) { std::swap(in.photos[0], in.photos[1]); }},
      {"one photo fewer", [](GroupingInputs& in) { in.photos.pop_back(); }},
      {"exact group gone", [](GroupingInputs& in) { in.exact_groups.clear(); }},
      {"exact group member", [](GroupingInputs& in) { in.exact_groups[0][1] = 2; }},
      {"similarity threshold", [](GroupingInputs& in) { in.config.similarity_threshold = 0.8f; }},
      {"strong threshold", [](GroupingInputs& in) { in.config.strong_similarity_threshold = 0.95f; }},
      {"time gap", [](GroupingInputs& in) { in.config.max_time_gap_secs = 60; }},
      {"strong time gap", [](GroupingInputs& in) { in.config.strong_max_time_gap_secs = 900; }},
      {"group size", [](GroupingInputs& in) { in.config.max_group_size = 5; }},
      {"across roots", [](GroupingInputs& in) { in.config.allow_cross_root = !in.config.allow_cross_root; }},
  };
  for (const InputChange& change : changes) {
    // Fresh inputs for each change, so that edits do not pile up and each digest differs from the
    // first by one edit alone.
    GroupingInputs inputs;
    change.apply(inputs);
    EXPECT_NE(inputs.digest(), before) << change.name;
  }
}

// What the grouping does not read may change without a new grouping.
TEST(GroupingMemoDigest, ValuesTheGroupingDoesNotReadKeepTheDigest) {
  const GroupingDigest before = GroupingInputs().digest();
  // Exact duplicates enter the digest through exact_groups, so a pixel hash that changes while
  // those groups stay the same has no effect.
  const std::vector<InputChange> changes = {
      {"path", [](GroupingInputs& in) { in.photos[0].path = "/elsewhere/other.jpg"; }},
      {"quality", [](GroupingInputs& in) { in.photos[0].adjusted_quality = 3.0f; }},
      {"pixel hash", [](GroupingInputs& in) { in.photos[1].pixel_hash.reset(); }},
      {"position", [](GroupingInputs& in) { in.photos[0].metadata->gps_lat = 48.0; }},
      {"keep count", [](GroupingInputs& in) { in.config.keep_count_large = 3; }},
  };
  for (const InputChange& change : changes) {
    GroupingInputs inputs;
    change.apply(inputs);
    EXPECT_EQ(inputs.digest(), before) << change.name;
  }
}

TEST(GroupingMemoEncoding, GroupsComeBackAsEncoded) {
  // The members are deliberately unsorted: encoding has to keep their order, not just the set. The
  // highest member is 5, which a photo count of 6 just admits.
  const std::vector<SimilarGroup> groups = {{{4, 1, 2}, true}, {{0, 5}, false}};
  const auto decoded = decode_similar_groups(encode_similar_groups(groups), 6);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ((*decoded)[g].members, groups[g].members);
    EXPECT_EQ((*decoded)[g].is_burst, groups[g].is_burst);
  }
  // No groups at all is a valid result, an engaged optional holding an empty list, and must stay
  // distinct from the empty optional that means refusal.
  const auto none = decode_similar_groups(encode_similar_groups({}), 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(GroupingMemoEncoding, AnythingButGroupsOfThesePhotosIsRefused) {
  // Valid for four photos, the default count of a case, so each case built from it is refused for
  // its one defect alone. With a count of 3, for instance, member 3 is out of range.
  const std::vector<uint8_t> good = encode_similar_groups({{{0, 1}, false}, {{2, 3}, true}});
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    size_t photos = 4;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"cut short", {good.begin(), good.end() - 1}},
      {"trailing byte", good},
      {"member past the photos", good, 3},
      {"member twice", encode_similar_groups({{{0, 1}, false}, {{1, 2}, false}})},
      {"group of one", encode_similar_groups({{{0}, false}})},
      {"burst flag not 0 or 1", good},
      {"huge member count", encode_similar_groups({{{0, 1}, false}})},
  };
  // These three cases are patched by their position in the table, so inserting or reordering cases
  // means updating the indices. Until patched, their bytes are valid encodings.
  cases[2].bytes.push_back(0);
  cases[6].bytes[8] = 2;  // the first group's burst flag follows the group count
  // Offset 9 is past the 8-byte group count and the one-byte burst flag, where the group's member
  // count starts. All ones makes it 2^64 - 1, far more members than the bytes can hold.
  std::memset(cases[7].bytes.data() + 9, 0xff, sizeof(uint64_t));
  for (const Case& c : cases) EXPECT_FALSE(decode_similar_groups(c.bytes, c.photos)) << c.name;
}

TEST(GroupingMemoEncoding, KeptGroupsAreTakenOnlyForTheirOwnDigest) {
  const GroupingInputs inputs;
  const GroupingDigest digest = inputs.digest();
  // The stored groups are valid for these photos, so in the refusals below that use this memo or a
  // copy of it, only the digest can be the reason.
  const StoredGroupingMemo memo{{digest.begin(), digest.end()}, encode_similar_groups({{{0, 1}, true}})};
  const auto taken = remembered_similar_groups(memo, digest, inputs.photos.size());
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->at(0).members, (std::vector<size_t>{0, 1}));

  GroupingDigest other = digest;
  // A single bit of byte 31 differs, so agreement of the bytes before it is not enough for a
  // match.
  other[31] ^= 1;
  EXPECT_FALSE(remembered_similar_groups(memo, other, inputs.photos.size()));
  EXPECT_FALSE(remembered_similar_groups(std::nullopt, digest, inputs.photos.size()));
  StoredGroupingMemo short_digest = memo;
  // The stored digest is a vector and can have any length; one that is merely a prefix of the
  // wanted digest must not match.
  short_digest.inputs.pop_back();
  EXPECT_FALSE(remembered_similar_groups(short_digest, digest, inputs.photos.size()));
}

}  // namespace
}  // namespace tovrin::pipeline
