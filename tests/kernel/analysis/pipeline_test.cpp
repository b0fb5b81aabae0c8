// Whole scans of small photo folders made by the test, with the real
// per-photo analysis.
#include "analysis/pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "core/store.h"
#include "stored_results.h"
#include "support/image_files.h"
#include "support/never_cancelled.h"
#include "support/temp_dir.h"

namespace tovrin::pipeline {
namespace {

using testing::TempDir;

using testing::kNeverCancelled;

// Counts only the regular files directly in the folder, without descending. The iterator throws if
// the folder is missing, so it has to exist even when the expected count is 0.
size_t files_in(const std::filesystem::path& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file();
  return count;
}

// Replaces the file's bytes with as many zero bytes, keeping its size and
// modification time: a scan that decodes it can only fail.
void spoil_keeping_stat(const std::filesystem::path& path) {
  // Read before the write, which would set a new time, and put back last.
  const auto mtime = std::filesystem::last_write_time(path);
  testing::write_bytes(path, std::vector<uint8_t>(std::filesystem::file_size(path), 0));
  std::filesystem::last_write_time(path, mtime);
}

// Each test gets its own photo folder, index and thumbnail folder. The index and thumbnails live
// under data_, outside photos_, so a scan of the photos never meets them.
class PipelineScan : public ::testing::Test {
 protected:
  // data_ is declared before store_, so the folder exists when the index is opened in it, and the
  // store is destroyed before the folder object.
  PipelineScan() : store_(Store::open(data_ / "index.db").value()) {
    config_.thumbnails_dir = data_ / "thumbnails";
    std::filesystem::create_directories(*config_.thumbnails_dir);
    // One encoding written under two names gives byte-identical files, the only exact group the
    // tests expect. The two scenes below it differ.
    const std::vector<uint8_t> meadow = testing::encode_jpeg(testing::scene(320, 240, 0, 1));
    testing::write_bytes(photos_ / "meadow.jpg", meadow);
    testing::write_bytes(photos_ / "meadow_copy.jpg", meadow);
    testing::write_bytes(photos_ / "sub" / "tiles.jpg", testing::encode_jpeg(testing::scene(320, 240, 1, 2)));
    testing::write_bytes(photos_ / "sub" / "room.jpg", testing::encode_jpeg(testing::scene(240, 320, 2, 3)));
  }

  // Ties every folder to the same store and returns an empty optional when the scan is cancelled.
  // Clearing progress_ first means it holds the reports of the latest scan alone.
  std::optional<PipelineResult> scan(const std::vector<std::filesystem::path>& folders,
                                     const CancelFn& is_cancelled = kNeverCancelled) {
    std::vector<ScanRoot> roots;
    for (const auto& folder : folders) roots.push_back({folder, &store_});
    progress_.clear();
    return run_pipeline_cancellable(
        roots, config_,
        [this](uint64_t done, uint64_t total) {
          // Keeps the appends whole should reports come from several threads. The tests read
          // progress_ without the lock, after the scan has returned.
          std::lock_guard lock(mutex_);
          progress_.emplace_back(done, total);
        },
        is_cancelled);
  }

  TempDir data_;
  TempDir photos_;
  Store store_;
  PipelineConfig config_;
  std::mutex mutex_;
  std::vector<std::pair<uint64_t, uint64_t>> progress_;
};

TEST_F(PipelineScan, FirstScanAnalysesAndSecondScanDecodesNothing) {
  std::optional<PipelineResult> first = scan({photos_.path()});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->photos.size(), 4u);
  EXPECT_TRUE(first->failures.empty());
  // One report more than there are photos, which leaves room for an opening (0, 4) before any
  // photo is done.
  EXPECT_EQ(progress_.size(), 5u);
  // Thumbnails are per photo, not per content: the two identical files get one each, so 4 and not
  // 3.
  EXPECT_EQ(files_in(*config_.thumbnails_dir), 4u);
  ASSERT_EQ(first->exact_groups.size(), 1u);
  EXPECT_EQ(first->exact_groups[0].size(), 2u);
  for (const char* name : {"meadow.jpg", "meadow_copy.jpg", "sub/tiles.jpg", "sub/room.jpg"}) {
    spoil_keeping_stat(photos_ / name);
  }
  // The index holds the first analyses as made from the files as they are now: a scan that
  // takes them over decodes nothing, and one that decoded would fail.
  for (AnalyzedPhoto& photo : first->photos) photo.version = read_file_version(photo.path).value();
  // Has to follow the loop above, since the results carry the versions it has just set.
  testing::store_results(store_, *first);
  std::optional<PipelineResult> second = scan({photos_.path()});
  ASSERT_TRUE(second);
  // All four photos are counted as done in a single report, with no opening (0, 4) as in a scan
  // that has work to do.
  EXPECT_EQ(progress_, (std::vector<std::pair<uint64_t, uint64_t>>{{4, 4}}));
  EXPECT_TRUE(second->failures.empty());
  EXPECT_EQ(second->photos.size(), 4u);
  EXPECT_EQ(second->exact_groups.size(), 1u);
}

TEST_F(PipelineScan, ACorruptFileIsAFailureWithTheDecodersText) {
  testing::write_file(photos_ / "broken.jpg", "this is no JPEG at all");
  std::optional<PipelineResult> result = scan({photos_.path()});
  ASSERT_TRUE(result);
  // The bad file costs only itself: the four good photos are still analysed.
  EXPECT_EQ(result->photos.size(), 4u);
  ASSERT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].first, photos_ / "broken.jpg");
  EXPECT_FALSE(result->failures[0].second.empty());
  EXPECT_TRUE(result->heic_codec_missing.empty());
}

TEST_F(PipelineScan, OverlappingRootsGiveNoSelfCopies) {
  // Taken root by root this would be 4 + 2 + 4 = 10 files; each must be kept once, leaving 4.
  std::optional<PipelineResult> result = scan({photos_.path(), photos_ / "sub", photos_.path()});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->photos.size(), 4u);
  ASSERT_EQ(result->exact_groups.size(), 1u);  // only the real copy
  // Group members are indexes into photos. A file paired with itself through a second root would
  // show up here as tiles or room, or as a further group above.
  for (size_t member : result->exact_groups[0]) {
    EXPECT_TRUE(result->photos[member].path.filename().string().starts_with("meadow"));
  }
  // The total is already free of repeats when the first report is made: 4, not 10.
  EXPECT_EQ(progress_.front(), std::make_pair(uint64_t(0), uint64_t(4)));
}

TEST_F(PipelineScan, CancellingBeforeTheFirstFileWritesNothing) {
  // The callback says yes from its first call, so no result comes back.
  EXPECT_FALSE(scan({photos_.path()}, [] { return true; }));
  EXPECT_EQ(files_in(*config_.thumbnails_dir), 0u);
}

}  // namespace
}  // namespace tovrin::pipeline
