// Regrouping stored photos through the bridge, and the failure reports of the
// guarded operations.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/features.h"
#include "bridge/records.h"
#include "support/bridge_fixture.h"

namespace tovrin::testing {
namespace {

using bridge::GroupDto;
using bridge::PhotoDto;
using bridge::RegroupResultDto;
using bridge::ScanOptionsDto;
using bridge::ScanRootDto;

// A unit embedding leaning from axis `axis` towards axis `toward` by `lean`.
std::vector<uint8_t> embedding_blob(size_t axis, size_t toward = 0, float lean = 0.0f) {
  // Vectors on different axes have a cosine of 0, and those on the same axis without a lean have
  // 1. The tests choose similarities this way without any real image.
  EmbeddingFeatures features;
  features.values.assign(EMBEDDING_DIM, 0.0f);
  features.values[axis] = 1.0f;
  // The lean is added, not assigned. With the default arguments it adds nothing, so component 0
  // stays as it was even when it is the main axis.
  features.values[toward] += lean;
  float norm = 0.0f;
  // The squared length is summed completely before any component is divided. An axis of 1 with a
  // lean of 0.1 gives 1.01, and the components become about 0.995 and 0.0995.
  for (float v : features.values) norm += v * v;
  for (float& v : features.values) v /= std::sqrt(norm);
  // The stored form of the embedding is returned, because the index holds it as bytes.
  return features.to_bytes();
}

// The thresholds lie well between the similarities used in the tests, 0 for different axes and
// above 0.99 for small leans. A keep count of 1 for every group size makes one keeper per group
// the expected result.
ScanOptionsDto regroup_options() {
  ScanOptionsDto options;
  options.moderateVisualThreshold = 0.8;
  options.nearDuplicateVisualThreshold = 0.95;
  options.compareAcrossFolders = true;
  options.keepCountSmall = 1;
  options.keepCountMedium = 1;
  options.keepCountLarge = 1;
  options.rawJpgPreference = bridge::RawJpgPreferenceDto::noPreference;
  return options;
}

// The order of the photos is kept, so a caller can check it or sort the result when it does not
// matter.
std::vector<std::string> paths_of(const std::vector<PhotoDto>& photos) {
  std::vector<std::string> paths;
  for (const PhotoDto& photo : photos) paths.push_back(photo.path);
  return paths;
}

// Photos are seeded by name and their ids remembered, so a test can pick its selection by name and
// pass it to regroup.
class RegroupApiTest : public BridgeTest {
 protected:
  // A stored photo under /photos with a capture time and optionally an embedding.
  int64_t seed(const std::string& name, std::optional<std::vector<uint8_t>> blob, int64_t time, bool screenshot = false,
               bool unusable = false) {
    // Size, sharpness and score are the same for every photo, so in these tests only the
    // embedding, the time and the two flags tell photos apart.
    PhotoUpsert photo;
    photo.path = "/photos/" + name;
    photo.file_size = 1000;
    photo.modified_unix = 1700000000;
    photo.timestamp_unix = time;
    photo.blur_variance = 100.0;
    photo.keeper_score = 0.5;
    photo.is_screenshot = screenshot;
    photo.is_unusable = unusable;
    photo.visual_features = std::move(blob);
    // The id is stored under the bare name, so seeding the same name twice would leave only the
    // later id in the map.
    return ids_[name] = seed_photo(photo);
  }

  // The only root given is the folder in which seed places its photos, so they all belong to the
  // same root.
  ReceivedFrame regroup(const std::vector<int64_t>& ids, const ScanOptionsDto& options = regroup_options()) {
    return host().call(FunctionNumber::reclusterPhotos,
                       encode_arguments(ids, std::vector<ScanRootDto>{{"/photos/", false}}, options));
  }

  // The map is ordered by name. Walking through it gives the ids in alphabetical order, not in the
  // order of seeding.
  std::map<std::string, int64_t> ids_;
};

TEST_F(RegroupApiTest, GroupsSimilarStoredPhotosAndListsTheRest) {
  // The first two embeddings have a cosine of about 0.995 and form the only expected group; the
  // third lies on an axis of its own.
  seed("a.jpg", embedding_blob(0), 1000);
  seed("b.jpg", embedding_blob(0, 1, 0.1f), 1010);
  seed("c.jpg", embedding_blob(2), 1020);
  // This embedding equals that of a.jpg, so only the screenshot flag keeps the photo out of the
  // group.
  seed("shot.png", embedding_blob(0), 1030, /*screenshot=*/true);
  seed("dark.jpg", embedding_blob(3), 1040, false, /*unusable=*/true);
  seed("no_blob.jpg", std::nullopt, 1050);
  // Three bytes are no valid embedding. The photo must be treated like the one without any and
  // must not make the call fail.
  seed("bad_blob.jpg", std::vector<uint8_t>{1, 2, 3}, 1060);
  // By embedding and time this photo would fit the group; it stays out because its id is not sent.
  seed("not_selected.jpg", embedding_blob(0), 1005);

  std::vector<int64_t> ids;
  // The ids go out in name order, with bad_blob.jpg before c.jpg and no_blob.jpg. The ungrouped
  // list is expected in seeding order, so it cannot simply follow the request.
  for (const auto& [name, id] : ids_) {
    if (name != "not_selected.jpg") ids.push_back(id);
  }
  ids.push_back(987654);  // matches no row
  const ReceivedFrame reply = regroup(ids);
  // The payload is read as text only for a failure frame, since a successful one holds an encoded
  // record.
  ASSERT_EQ(reply.action, kSuccess) << (reply.action == kFailure ? reply.text() : "");
  const auto result = reply.decode<RegroupResultDto>();

  ASSERT_EQ(result.groups.size(), 1u);
  const GroupDto& group = result.groups[0];
  EXPECT_EQ(group.kind, "similar");
  EXPECT_FALSE(group.isBurst);
  auto members = paths_of(group.photos);
  // Sorting leaves open which member comes first; the test fixes only who belongs to the group.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"/photos/a.jpg", "/photos/b.jpg"}));
  ASSERT_TRUE(group.similarity.has_value());
  // The unit vectors (1, 0) and (1, 0.1) divided by the root of 1.01 have this cosine, about
  // 0.99504. The tolerance allows for the rounding of float components.
  EXPECT_NEAR(*group.similarity, 1.0 / std::sqrt(1.01), 1e-5);
  EXPECT_EQ(std::count_if(group.photos.begin(), group.photos.end(), [](const PhotoDto& p) { return p.isKeeper; }), 1);

  EXPECT_EQ(paths_of(result.screenshots), (std::vector<std::string>{"/photos/shot.png"}));
  EXPECT_TRUE(result.screenshots[0].isScreenshot);
  EXPECT_EQ(paths_of(result.unusable), (std::vector<std::string>{"/photos/dark.jpg"}));
  // Ungrouped photos in stored order; those without a usable embedding take part without one.
  EXPECT_EQ(paths_of(result.ungrouped),
            (std::vector<std::string>{"/photos/c.jpg", "/photos/no_blob.jpg", "/photos/bad_blob.jpg"}));
  for (const PhotoDto& photo : result.ungrouped) {
    EXPECT_FALSE(photo.isKeeper);
    EXPECT_EQ(photo.thumbnailPath, std::nullopt);  // no thumbnail file exists
    EXPECT_EQ(photo.blurVariance, 100.0);
  }

  // The members now belong to the new group; nobody else does.
  for (const PhotoRow& row : index_rows()) {
    const bool member = row.path == "/photos/a.jpg" || row.path == "/photos/b.jpg";
    // The photo that was not selected is among the rows, so it too is checked to have no group.
    EXPECT_EQ(row.group_id, member ? std::optional<int64_t>(group.id) : std::nullopt) << row.path;
  }

  // Every regrouping creates new group rows.
  const auto again = regroup(ids).decode<RegroupResultDto>();
  // The same selection gives the same single group but under a new id, so an id from an earlier
  // reply must not be expected to stay valid.
  ASSERT_EQ(again.groups.size(), 1u);
  EXPECT_NE(again.groups[0].id, group.id);
}

// An index written by older scans can hold one file under two paths (here a
// link and its target); the file must not be proposed as a copy of itself.
TEST_F(RegroupApiTest, OneFileUnderTwoStoredPathsIsNeverGroupedWithItself) {
  TempDir photos;
  // Real files are needed here, because a link and its target can be recognised as one file only
  // on disk. The other tests store paths without creating files.
  write_file(photos / "real.jpg", "photo bytes");
  std::filesystem::create_symlink(photos / "real.jpg", photos / "link.jpg");
  std::vector<int64_t> ids;
  for (const char* name : {"real.jpg", "link.jpg"}) {
    PhotoUpsert photo;
    photo.path = (photos / name).string();
    // This is the length of the text written above, so the stored size agrees with the file.
    photo.file_size = 11;
    photo.modified_unix = 1700000000;
    photo.timestamp_unix = 1000;
    // Both rows get the same embedding and time, so by similarity alone they would be grouped.
    photo.visual_features = embedding_blob(0);
    ids.push_back(seed_photo(photo));
  }
  const ReceivedFrame reply =
      host().call(FunctionNumber::reclusterPhotos,
                  encode_arguments(ids, std::vector<ScanRootDto>{{photos.path().string(), false}}, regroup_options()));
  ASSERT_EQ(reply.action, kSuccess) << (reply.action == kFailure ? reply.text() : "");
  const auto result = reply.decode<RegroupResultDto>();
  EXPECT_TRUE(result.groups.empty());
  // The file is also listed only once: the row of the link does not appear among the ungrouped
  // photos.
  EXPECT_EQ(paths_of(result.ungrouped), (std::vector<std::string>{(photos / "real.jpg").string()}));
}

// With both flags set, the screenshot flag decides, and the photo must not appear in the second
// list as well. The other photo shows that the unusable flag alone still leads there.
TEST_F(RegroupApiTest, ALowQualityScreenshotIsListedAsAScreenshot) {
  seed("dark_shot.png", embedding_blob(5), 1000, /*screenshot=*/true, /*unusable=*/true);
  seed("dark.jpg", embedding_blob(6), 1000, false, /*unusable=*/true);
  // The names must match the seeded ones exactly, because the map would silently add an id of 0
  // for an unknown name.
  const auto result = regroup({ids_["dark_shot.png"], ids_["dark.jpg"]}).decode<RegroupResultDto>();
  EXPECT_EQ(paths_of(result.screenshots), (std::vector<std::string>{"/photos/dark_shot.png"}));
  EXPECT_EQ(paths_of(result.unusable), (std::vector<std::string>{"/photos/dark.jpg"}));
  EXPECT_TRUE(result.ungrouped.empty());
}

TEST_F(RegroupApiTest, NegativeKeepCountsStillKeepOnePhotoPerGroup) {
  // The leans run from 0 to 0.05, so even the first and the last photo have a cosine of about
  // 0.9988. The times are one second apart, and all six belong together.
  for (int i = 0; i < 6; ++i) seed("burst" + std::to_string(i) + ".jpg", embedding_blob(0, 1, 0.01f * i), 1000 + i);
  std::vector<int64_t> ids;
  for (const auto& [name, id] : ids_) ids.push_back(id);
  ScanOptionsDto options = regroup_options();
  // All three counts are negative, so the result does not depend on which of them applies to a
  // group of six.
  options.keepCountSmall = options.keepCountMedium = options.keepCountLarge = -5;
  const auto result = regroup(ids, options).decode<RegroupResultDto>();
  ASSERT_EQ(result.groups.size(), 1u);
  EXPECT_EQ(result.groups[0].photos.size(), 6u);
  EXPECT_EQ(std::count_if(result.groups[0].photos.begin(), result.groups[0].photos.end(),
                          [](const PhotoDto& p) { return p.isKeeper; }),
            1);
}

// A photo is stored beforehand, so an empty selection cannot be mistaken for a request to regroup
// everything.
TEST_F(RegroupApiTest, AnEmptySelectionGivesFourEmptyLists) {
  seed("a.jpg", embedding_blob(0), 1000);
  const ReceivedFrame reply = regroup({});
  ASSERT_EQ(reply.action, kSuccess);
  // Each of the four lists is an empty count of 4 bytes, which makes 16 zero bytes.
  EXPECT_EQ(reply.payload, Bytes(16, 0));
}

TEST_F(RegroupApiTest, PhotosOfOtherFoldersAreOnlyGroupedAcrossFoldersWhenAsked) {
  // One upsert is reused and only its path changes. Embedding and time stay equal, so nothing but
  // the folder can separate the photos.
  PhotoUpsert photo;
  photo.timestamp_unix = 1000;
  photo.visual_features = embedding_blob(0);
  photo.path = "/photos/a.jpg";
  const int64_t a = seed_photo(photo);
  photo.path = "/elsewhere/a.jpg";  // under no given root: root 0 as well
  const int64_t b = seed_photo(photo);
  photo.path = "/other/a.jpg";
  const int64_t c = seed_photo(photo);

  ScanOptionsDto options = regroup_options();
  options.compareAcrossFolders = false;
  // The position in this list is the number of the root: 0 for "/photos" and 1 for "/other". The
  // photo under "/elsewhere" matches neither and counts as root 0, so it may join the one from
  // "/photos".
  const std::vector<ScanRootDto> roots{{"/photos", false}, {"/other", true}};
  const auto result =
      host()
          .call(FunctionNumber::reclusterPhotos, encode_arguments(std::vector<int64_t>{a, b, c}, roots, options))
          .decode<RegroupResultDto>();
  ASSERT_EQ(result.groups.size(), 1u);
  auto members = paths_of(result.groups[0].photos);
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"/elsewhere/a.jpg", "/photos/a.jpg"}));
  // The third photo looks the same but belongs to root 1, so it stays alone while folders are not
  // compared with each other.
  EXPECT_EQ(paths_of(result.ungrouped), (std::vector<std::string>{"/other/a.jpg"}));
}

// The call is made twice because a later failure must carry the full report too, not just the
// first one.
TEST_F(RegroupApiTest, AGuardedFailureReportsOperationThreadAndLocationEachTime) {
  std::filesystem::create_directories(index_path());  // the database cannot be opened
  std::vector<std::string> reports;
  for (int i = 0; i < 2; ++i) {
    // The id needs no row, since the call fails before any photo can be read.
    const ReceivedFrame reply = regroup({1});
    ASSERT_EQ(reply.action, kFailure);
    reports.push_back(reply.text());
  }
  for (const std::string& report : reports) {
    // The number after the worker's name is left out of the check because the thread that serves
    // the call may differ. The line number after the source file is left out too, so edits there
    // do not break the test.
    EXPECT_TRUE(report.starts_with("internal failure in `recluster_photos` on thread `bridge-worker-")) << report;
    EXPECT_NE(report.find("api_index.cpp:"), std::string::npos) << report;
    EXPECT_NE(report.find(": failed to open index database: "), std::string::npos) << report;
    EXPECT_NE(report.find("\nbacktrace:\n"), std::string::npos) << report;
  }
}

}  // namespace
}  // namespace tovrin::testing
