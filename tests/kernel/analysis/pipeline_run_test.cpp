// The scan's bookkeeping with a stand-in per-photo analysis that reads a
// description of the photo from the file itself, so that every outcome
// (copies, look-alikes, screenshots, failures) is chosen by the test and
// every analysis is counted.
#include "analysis/pipeline_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "analysis/grouping_memo.h"
#include "core/sqlite_statement.h"
#include "core/store.h"
#include "core/utf8.h"
#include "grouping_fixtures.h"
#include "stored_results.h"
#include "support/never_cancelled.h"
#include "support/temp_dir.h"

namespace tovrin::pipeline {
namespace {

using testing::set_decision;
using testing::store_results;
using testing::TempDir;
using testing::write_file;

// A photo description, written into the file: "hash=3 angle=10 shot low".
// Files with the same hash are exact copies; angles within a few degrees are
// similar shots; without an angle every photo points its own way.
std::string describe(int hash, std::optional<double> angle = std::nullopt, std::string flags = "") {
  // The numbers go through std::to_string, so describe(1, 0.0, "shot") gives "hash=1
  // angle=0.000000 shot". The flags are appended as they are and may hold several words, as in
  // "shot low".
  std::string text = "hash=" + std::to_string(hash);
  if (angle) text += " angle=" + std::to_string(*angle);
  if (!flags.empty()) text += " " + flags;
  return text;
}

// A file that cannot be opened gives an empty text rather than an error.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stand-in analysis: counts calls and tracks how many run at once.
struct FakeWork {
  // The counters are atomic because analyses may run on several threads. They add up over all
  // scans of a test, so a test that rescans sets calls back to 0 first.
  std::atomic<int> calls{0};
  std::atomic<int> in_flight{0};
  std::atomic<int> most_in_flight{0};
  // Time each analysis sleeps while counted as running. Without it the short fake analyses would
  // hardly overlap, and the thread cap test could not see them run at once.
  std::chrono::milliseconds delay{0};
  std::function<void(const std::filesystem::path&)> on_analyse;  // runs inside the analysis

  // Path, size, time and root pass through unchanged; just the fields come from the file's text.
  // The hook and the read both happen between the rise and the fall of in_flight, so they count as
  // part of the running analysis.
  RawAnalysis analyze(const std::filesystem::path& path, uint64_t size, int64_t mtime, size_t root) {
    ++calls;
    // Take the value the increment itself returns. A separate load could already include another
    // thread's start or end, and a peak might be missed.
    const int now = ++in_flight;
    int seen = most_in_flight.load();
    // Raises the peak without a lock. A failed exchange reloads seen, so with now = 3 and seen =
    // 1, a thread that stores 4 in between makes seen 4 and the loop ends with the 4 kept. The
    // weak form may also fail for no reason, which the loop absorbs by trying again.
    while (now > seen && !most_in_flight.compare_exchange_weak(seen, now)) {
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    if (on_analyse) on_analyse(path);
    RawAnalysis raw{path, size, mtime, root, analysed_fields(read_text(path), path)};
    --in_flight;
    return raw;
  }

  // Words are read from left to right, and a failure word returns at once: "hash=5 fail=truncated"
  // gives an error with the message "truncated". Words it does not know, such as "cloud", are
  // passed over, so a placeholder's text can still be analysed.
  static std::variant<AnalyzedFields, DecodeError> analysed_fields(const std::string& text,
                                                                   const std::filesystem::path& path) {
    std::istringstream words(text);
    AnalyzedFields fields;
    std::optional<double> angle;
    for (std::string word; words >> word;) {
      // A single byte of the hash is set, and the cast keeps the low 8 bits: hash=300 gives 44,
      // the same as hash=44. Descriptions meant to differ need numbers from 0 to 255.
      if (word.rfind("hash=", 0) == 0) fields.pixel_hash[0] = uint8_t(std::stoi(word.substr(5)));
      if (word.rfind("angle=", 0) == 0) angle = std::stod(word.substr(6));
      if (word.rfind("fail=", 0) == 0) return DecodeError::other(word.substr(5));
      if (word == "heic") return DecodeError::heic_codec_missing();
      if (word == "shot") fields.is_screenshot = true;
      if (word == "low") fields.low_quality = true;
    }
    // Without an angle: an axis of its own, from the path, so unrelated photos never group.
    const size_t axis = 2 + std::hash<std::string>()(path.string()) % (EMBEDDING_DIM - 2);
    // The axis lies between 2 and EMBEDDING_DIM - 1, so a photo without an angle keeps 0 in its
    // first two values. The axis depends on the path, so exact copies without an angle do not
    // share an embedding by design.
    fields.features.embedding.values = angle ? testing::planar_embedding(*angle) : std::vector<float>(EMBEDDING_DIM);
    // A single 1 among zeros makes a vector of length 1.
    if (!angle) fields.features.embedding.values[axis] = 1.0f;
    // All decoded photos get the same two scores, also those described as "low": here low quality
    // comes from the word, never from a score.
    fields.adjusted_quality = fields.sharpness = 100.0f;
    return fields;
  }

  // Rebuilds what store_results wrote: the hash byte and the embedding.
  static std::optional<AnalyzedFields> reconstruct(const PhotoRow& row, std::string_view) {
    // Returning nothing means the row cannot stand in for an analysis, and the photo is analysed
    // again. The hash must be 64 characters, two hex digits for each of 32 bytes; the score and
    // the embedding must both be present.
    if (!row.pixel_hash || row.pixel_hash->size() != 64 || !row.keeper_score || !row.visual_features) {
      return std::nullopt;
    }
    std::optional<EmbeddingFeatures> embedding = EmbeddingFeatures::from_bytes(*row.visual_features);
    if (!embedding) return std::nullopt;
    AnalyzedFields fields;
    // The first two digits are the one byte analysed_fields sets: a hash text starting with "1a"
    // gives 26, as hash=26 does.
    fields.pixel_hash[0] = uint8_t(std::stoi(row.pixel_hash->substr(0, 2), nullptr, 16));
    fields.features.embedding = std::move(*embedding);
    fields.adjusted_quality = float(*row.keeper_score);
    // A missing flag counts as false and does not make the row incomplete, unlike the columns
    // checked above.
    fields.is_screenshot = row.is_screenshot.value_or(false);
    fields.low_quality = row.is_unusable.value_or(false);
    return fields;
  }

  // The real walk, except that files described as "cloud" are placeholders.
  static std::vector<scan::FileRecord> walk(const std::filesystem::path& root, bool include_subfolders,
                                            const scan::FormatSwitches& formats) {
    std::vector<scan::FileRecord> records = scan::iter_photos(root, include_subfolders, formats);
    for (scan::FileRecord& record : records) {
      // The mark is looked for in the contents, not the name, and anywhere in them, so "cloud ..."
      // counts too. It replaces whatever the real walk had set.
      record.is_dataless = read_text(record.path).find("cloud") != std::string::npos;
    }
    return records;
  }

  // The analysis lambda holds a pointer to this object, so the FakeWork must outlive the ScanWork
  // made here. The other two functions are static and need no object. A test may replace a member
  // of the returned ScanWork to change one step and keep the rest.
  ScanWork work() {
    return {&FakeWork::walk,
            [this](const std::filesystem::path& p, uint64_t s, int64_t m, size_t r, const PipelineConfig&) {
              return analyze(p, s, m, r);
            },
            &FakeWork::reconstruct};
  }
};

// Every progress call, in the order they arrived.
struct ProgressLog {
  // Progress may be reported from several threads at once, so appending is guarded. Tests read
  // calls without the lock, which holds up because they do so after the scan has returned.
  std::mutex mutex;
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  ProgressFn fn() {
    return [this](uint64_t done, uint64_t total) {
      std::lock_guard lock(mutex);
      calls.emplace_back(done, total);
    };
  }
};

using testing::kNeverCancelled;

// A set drops order and repeats, so tests that care about either one also check the number of
// photos or compare the list itself.
std::set<std::string> file_names(const PipelineResult& result) {
  std::set<std::string> names;
  for (const AnalyzedPhoto& photo : result.photos) names.insert(photo.path.filename().string());
  return names;
}

// Each test gets a fixture of its own, with an empty index and an empty photo folder. The index
// lies in a different folder from the photos, so the walk does not come across it.
class PipelineRun : public ::testing::Test {
 protected:
  PipelineRun() : store_(Store::open(data_ / "index.db").value()) {}

  // A null store means the fixture's store_, and all folders share the one chosen. A root without
  // a store, a replaced step or a cancel function therefore needs a direct call to
  // run_pipeline_with.
  std::optional<PipelineResult> scan(const std::vector<std::filesystem::path>& folders,
                                     const PipelineConfig& config = {}, Store* store = nullptr) {
    std::vector<ScanRoot> roots;
    for (const auto& folder : folders) roots.push_back({folder, store ? store : &store_});
    return run_pipeline_with(roots, config, progress_.fn(), kNeverCancelled, work_.work());
  }

  // Writes p0.jpg, p1.jpg, ...: `count` photos, none like another.
  void write_distinct_photos(int count) {
    // The number serves as name and hash: p7.jpg holds "hash=7". The hash bytes differ for counts
    // up to 256; the larger tests look at order and reuse, not at exact groups.
    for (int i = 0; i < count; ++i) {
      std::string name = "p";  // appended in place: GCC 12 misreads "p" + ... as an overlapping copy
      name += std::to_string(i);
      name += ".jpg";
      write_file(photos_ / name, describe(i));
    }
  }

  // The order of the members matters: store_ opens a file inside data_, so data_ must be built
  // before it and is removed after it.
  TempDir data_;
  TempDir photos_;
  Store store_;
  FakeWork work_;
  ProgressLog progress_;
};

TEST_F(PipelineRun, NoRootsGiveAnEmptyResultAndOneProgressCall) {
  std::optional<PipelineResult> result =
      run_pipeline_with({}, PipelineConfig{}, progress_.fn(), kNeverCancelled, work_.work());
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->photos.empty());
  EXPECT_EQ(progress_.calls, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
}

TEST_F(PipelineRun, FirstScanAnalysesEverythingAndReportsEachFile) {
  write_distinct_photos(20);
  std::optional<PipelineResult> result = scan({photos_.path()});
  ASSERT_TRUE(result);
  EXPECT_EQ(work_.calls, 20);
  ASSERT_EQ(result->photos.size(), 20u);
  for (size_t i = 0; i < result->photos.size(); ++i) EXPECT_EQ(result->photos[i].index, i);
  // One opening call with nothing done, then one for each of the 20 files.
  ASSERT_EQ(progress_.calls.size(), 21u);
  EXPECT_EQ(progress_.calls[0], std::make_pair(uint64_t(0), uint64_t(20)));
  std::set<uint64_t> done;
  // Analyses may finish in any order, so the counts are gathered in a set. 20 different values
  // with 1 the smallest and 20 the largest mean that each count came exactly once.
  for (size_t i = 1; i < progress_.calls.size(); ++i) {
    EXPECT_EQ(progress_.calls[i].second, 20u);
    done.insert(progress_.calls[i].first);
  }
  EXPECT_EQ(done.size(), 20u);
  EXPECT_EQ(*done.begin(), 1u);
  EXPECT_EQ(*done.rbegin(), 20u);
}

TEST_F(PipelineRun, SecondScanOfUnchangedFilesAnalysesNothing) {
  write_distinct_photos(5);
  write_file(photos_ / "copy.jpg", describe(0));
  std::optional<PipelineResult> first = scan({photos_.path()});
  ASSERT_TRUE(first);
  // The scan itself does not write photos to the index, so a test that expects reuse has to store
  // the result between its scans.
  store_results(store_, *first);
  work_.calls = 0;
  progress_.calls.clear();
  std::optional<PipelineResult> second = scan({photos_.path()});
  ASSERT_TRUE(second);
  EXPECT_EQ(work_.calls, 0);
  // Six files, all taken over, give a single call that already stands at the total.
  EXPECT_EQ(progress_.calls, (std::vector<std::pair<uint64_t, uint64_t>>{{6, 6}}));
  EXPECT_EQ(file_names(*second), file_names(*first));
  // p0.jpg and copy.jpg are still found as copies, now from the hashes rebuilt out of their rows.
  EXPECT_EQ(second->exact_groups.size(), 1u);
}

// The stored rows are rebuilt in batches on the task pool; the photos still
// come in walk order, those taken over first, then those analysed again
// (every seventh file, touched), across several batches.
TEST_F(PipelineRun, ManyPhotosTakenOverOrAnalysedAgainKeepTheWalksOrder) {
  constexpr int kPhotos = 1300;
  write_distinct_photos(kPhotos);
  store_results(store_, *scan({photos_.path()}));
  std::vector<std::string> taken_over;
  std::vector<std::string> analysed;
  // The expected order is taken from the real walk, not from the numbers in the names, which need
  // not come in numeric order.
  for (const scan::FileRecord& record : scan::iter_photos(photos_.path(), true, {})) {
    const std::string name = record.path.filename().string();
    // The leading "p" is cut off and stoi stops at the dot, so "p14.jpg" gives 14. The multiples
    // of 7 from 0 to 1295 make 186 files to analyse again and leave 1114 to take over.
    if (std::stoi(name.substr(1)) % 7 != 0) {
      taken_over.push_back(name);
      continue;
    }
    analysed.push_back(name);
    // Contents and size stay as they were, so the time alone makes these files count as changed. A
    // whole hour shows even where times are kept in full seconds.
    std::filesystem::last_write_time(record.path,
                                     std::filesystem::last_write_time(record.path) + std::chrono::hours(1));
  }
  work_.calls = 0;
  std::optional<PipelineResult> result = scan({photos_.path()});
  ASSERT_TRUE(result);
  EXPECT_EQ(work_.calls, int(analysed.size()));
  std::vector<std::string> names;
  for (const AnalyzedPhoto& photo : result->photos) names.push_back(photo.path.filename().string());
  std::vector<std::string> expected = taken_over;
  expected.insert(expected.end(), analysed.begin(), analysed.end());
  EXPECT_EQ(names, expected);
  // Builds true for each photo taken over, followed by false for each one analysed again, in the
  // same order as the expected names.
  std::vector<bool> holds(taken_over.size(), true);
  holds.resize(expected.size(), false);
  EXPECT_EQ(result->row_holds_blob, holds);
}

// The blobs of one batch of stored rows are read while the pool rebuilds the
// batch before it. A row reached twice, once in each (two walk records the
// scan cannot tell apart: the walk read no identity and the file has gone
// since), is taken over both times.
TEST_F(PipelineRun, ARowReachedInTwoBatchesIsTakenOverBothTimes) {
  constexpr int kPhotos = 700;  // more than one batch
  write_distinct_photos(kPhotos);
  // The records are walked once and kept, so that the second scan can still be given a file that
  // is gone, with the size and time its row was stored with.
  std::vector<scan::FileRecord> records = FakeWork::walk(photos_.path(), true, {});
  for (scan::FileRecord& record : records) record.inode = 0;
  ScanWork work = work_.work();
  // The records are captured by reference: the one appended further down reaches the second scan
  // through this same function.
  work.walk = [&](const std::filesystem::path&, bool, const scan::FormatSwitches&) { return records; };
  const std::vector<ScanRoot> roots = {{photos_.path(), &store_}};
  store_results(store_, *run_pipeline_with(roots, {}, progress_.fn(), kNeverCancelled, work));
  // With inode 0 in its record and no file on disk, nothing tells the scan that the first and the
  // last record are the same file. The list now has 701 records, with the repeated one at the very
  // end, in a later batch than the first.
  std::filesystem::remove(records.front().path);
  records.push_back(records.front());

  work_.calls = 0;
  std::optional<PipelineResult> result = run_pipeline_with(roots, {}, progress_.fn(), kNeverCancelled, work);
  ASSERT_TRUE(result);
  // The removed file could not be read again, so both of its places must have been filled from the
  // stored row.
  EXPECT_EQ(work_.calls, 0);
  ASSERT_EQ(result->photos.size(), size_t(kPhotos + 1));
  EXPECT_EQ(result->photos.back().path, result->photos.front().path);
  EXPECT_EQ(result->photos.back().features, result->photos.front().features);
  EXPECT_EQ(result->row_holds_blob, std::vector<bool>(kPhotos + 1, true));
}

// The rows are read without their blobs, which are read row by row as rows
// are reused, yet one row that cannot be read still makes the whole index
// unreadable, as a read of every column would.
TEST_F(PipelineRun, AnIndexWithAnUnreadableRowReusesNothing) {
  write_distinct_photos(3);
  store_results(store_, *scan({photos_.path()}));
  // SQLite accepts a text it cannot turn into a number even in a number column, so the update
  // succeeds and the trouble shows when the row is read. Just the newest row is spoilt.
  ASSERT_TRUE(exec(store_.connection(),
                   "UPDATE photos SET file_size = 'text' WHERE id = "
                   "(SELECT MAX(id) FROM photos)")
                  .ok());
  work_.calls = 0;
  ASSERT_TRUE(scan({photos_.path()}));
  // The two rows that are still in order are not used either.
  EXPECT_EQ(work_.calls, 3);
}

TEST_F(PipelineRun, ChangedFilesAndIncompleteRowsAreAnalysedAgain) {
  write_file(photos_ / "same.jpg", describe(1));
  write_file(photos_ / "touched.jpg", describe(2));
  write_file(photos_ / "resized.jpg", describe(3));
  write_file(photos_ / "no_score.jpg", describe(4));
  store_results(store_, *scan({photos_.path()}));
  std::filesystem::last_write_time(photos_ / "touched.jpg",
                                   std::filesystem::last_write_time(photos_ / "touched.jpg") + std::chrono::hours(1));
  // The extra space changes the size by one byte and leaves the hash as it was.
  write_file(photos_ / "resized.jpg", describe(3) + " ");
  StoreTxn txn = store_.begin().value();
  PhotoUpsert no_score;
  no_score.path = (photos_ / "no_score.jpg").string();
  no_score.file_size = int64_t(std::filesystem::file_size(photos_ / "no_score.jpg"));
  const std::vector<PhotoRow> rows = store_.all_photos().value();
  // Size, time and version are copied from the stored row, so it still matches the file. That
  // leaves the missing score and embedding as the reason for analysing it again.
  for (const PhotoRow& row : rows) {
    if (row.path == no_score.path) {
      no_score.modified_unix = row.modified_unix;
      no_score.version = row.version;
    }
  }
  // 64 digits pass the length check in reconstruct, so the hash is not what makes the row
  // incomplete.
  no_score.pixel_hash = std::string(64, '0');
  ASSERT_TRUE(txn.upsert_photo(no_score).ok());
  ASSERT_TRUE(txn.commit().ok());
  work_.calls = 0;
  progress_.calls.clear();
  ASSERT_TRUE(scan({photos_.path()}));
  EXPECT_EQ(work_.calls, 3);
  // same.jpg is taken over and counts as done before any analysis starts, hence 1 of 4.
  EXPECT_EQ(progress_.calls.front(), std::make_pair(uint64_t(1), uint64_t(4)));
}

// The scan writes a photo taken over from its row without its blob only while
// that row holds exactly the blob the photo's embedding makes.
TEST_F(PipelineRun, PhotosTakenOverKnowWhetherTheirRowHoldsTheirBlob) {
  write_file(photos_ / "kept.jpg", describe(1));
  write_file(photos_ / "touched.jpg", describe(2));
  write_file(photos_ / "rebuilt_otherwise.jpg", describe(3));
  write_file(photos_ / "old_twin.jpg", describe(4));
  store_results(store_, *scan({photos_.path()}));
  std::filesystem::last_write_time(photos_ / "touched.jpg",
                                   std::filesystem::last_write_time(photos_ / "touched.jpg") + std::chrono::hours(1));
  // Shares its hash with old_twin.jpg but has no row of its own.
  write_file(photos_ / "new_twin.jpg", describe(4));
  ScanWork work = work_.work();
  work.reconstruct = [](const PhotoRow& row, std::string_view name) {
    std::optional<AnalyzedFields> fields = FakeWork::reconstruct(row, name);
    // The row is still accepted, so the photo is taken over, but its embedding no longer makes the
    // bytes the row holds. This tells "taken over" apart from "row holds the blob".
    if (fields && name == "rebuilt_otherwise.jpg") fields->features.embedding.values[0] += 0.5f;
    return fields;
  };
  PipelineConfig config;
  // old_twin.jpg is left out of the scope on purpose: it enters the result as the stored copy of
  // new_twin.jpg.
  config.scope = std::set<std::filesystem::path>{photos_ / "kept.jpg", photos_ / "touched.jpg",
                                                 photos_ / "rebuilt_otherwise.jpg", photos_ / "new_twin.jpg"};
  const std::vector<ScanRoot> roots{{photos_.path(), &store_}};
  std::optional<PipelineResult> result = run_pipeline_with(roots, config, progress_.fn(), kNeverCancelled, work);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->row_holds_blob.size(), result->photos.size());
  std::map<std::string, bool> holds;
  for (const AnalyzedPhoto& photo : result->photos)
    holds[photo.path.filename().string()] = result->row_holds_blob[photo.index];
  const std::map<std::string, bool> expected = {{"kept.jpg", true},
                                                {"touched.jpg", false},
                                                {"rebuilt_otherwise.jpg", false},
                                                {"new_twin.jpg", false},
                                                {"old_twin.jpg", true}};  // the last one an earlier scan's match
  EXPECT_EQ(holds, expected);
  EXPECT_TRUE(result->index_version.has_value());

  // Without a store there is no index to have a version and no row to hold a blob, so all flags
  // are false.
  std::optional<PipelineResult> without_store =
      run_pipeline_with(std::vector<ScanRoot>{{photos_.path(), nullptr}}, PipelineConfig{}, progress_.fn(),
                        kNeverCancelled, work_.work());
  ASSERT_TRUE(without_store);
  EXPECT_FALSE(without_store->index_version.has_value());
  EXPECT_EQ(without_store->row_holds_blob, std::vector<bool>(without_store->photos.size(), false));
}

TEST_F(PipelineRun, KeptFilesAreLeftOutUnlessAskedFor) {
  write_file(photos_ / "kept.jpg", describe(1));
  write_file(photos_ / "other_case.jpg", describe(2));
  write_file(photos_ / "plain.jpg", describe(3));
  store_results(store_, *scan({photos_.path()}));
  set_decision(store_, photos_ / "kept.jpg", "keep");
  // The decision is compared by exact case: "Keep" does not count as kept, and the file stays in
  // the result.
  set_decision(store_, photos_ / "other_case.jpg", "Keep");
  progress_.calls.clear();
  std::optional<PipelineResult> result = scan({photos_.path()});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->kept_excluded, 1u);
  EXPECT_EQ(file_names(*result), (std::set<std::string>{"other_case.jpg", "plain.jpg"}));
  // Files left out as kept are not part of the total: 2 of the 3 files remain, and both are taken
  // over.
  EXPECT_EQ(progress_.calls, (std::vector<std::pair<uint64_t, uint64_t>>{{2, 2}}));
  PipelineConfig with_kept;
  with_kept.include_kept = true;
  result = scan({photos_.path()}, with_kept);
  EXPECT_EQ(result->kept_excluded, 0u);
  EXPECT_EQ(result->photos.size(), 3u);
}

TEST_F(PipelineRun, CloudPlaceholdersAreSkippedAndCountedUnlessHydrated) {
  write_file(photos_ / "local.jpg", describe(1));
  write_file(photos_ / "cloud_stored.jpg", describe(2, std::nullopt, "cloud"));
  write_file(photos_ / "cloud_new.jpg", describe(3, std::nullopt, "cloud ..."));
  PipelineConfig hydrate;
  hydrate.hydrate_cloud_files = true;
  std::optional<PipelineResult> first = scan({photos_.path()}, hydrate);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->photos.size(), 3u);
  EXPECT_EQ(first->dataless_skipped, 0u);
  store_results(store_, *first);

  // Skipped with their sizes, even the one whose analysis is stored.
  progress_.calls.clear();
  std::optional<PipelineResult> skipped = scan({photos_.path()});
  ASSERT_TRUE(skipped);
  EXPECT_EQ(file_names(*skipped), std::set<std::string>{"local.jpg"});
  EXPECT_EQ(skipped->dataless_skipped, 2u);
  // The two texts differ in length, 12 and 16 bytes, so the sum of 28 shows that both were
  // counted, not one of them twice.
  EXPECT_EQ(skipped->dataless_skipped_bytes, std::filesystem::file_size(photos_ / "cloud_stored.jpg") +
                                                 std::filesystem::file_size(photos_ / "cloud_new.jpg"));
  EXPECT_EQ(progress_.calls, (std::vector<std::pair<uint64_t, uint64_t>>{{1, 1}}));

  // Hydrated placeholders are analysed, never taken over from the index.
  work_.calls = 0;
  std::optional<PipelineResult> hydrated = scan({photos_.path()}, hydrate);
  ASSERT_TRUE(hydrated);
  // local.jpg is taken over; the two placeholders are analysed although their results are stored.
  EXPECT_EQ(work_.calls, 2);
  EXPECT_EQ(hydrated->photos.size(), 3u);

  // Outside the scope a placeholder is passed over, stored twin or not.
  write_file(photos_ / "twin.jpg", describe(2));
  PipelineConfig scoped;
  scoped.scope = std::set<std::filesystem::path>{photos_ / "twin.jpg"};
  std::optional<PipelineResult> narrowed = scan({photos_.path()}, scoped);
  ASSERT_TRUE(narrowed);
  EXPECT_EQ(narrowed->earlier_scan_matches, 0u);
  EXPECT_EQ(narrowed->dataless_skipped, 0u);
}

TEST_F(PipelineRun, ScopeAndEarlierScanMatches) {
  write_file(photos_ / "old_twin.jpg", describe(7, std::nullopt, "shot low"));
  write_file(photos_ / "old_alone.jpg", describe(8));
  // Its angle is within a degree of new.jpg, yet it must not enter the result: the stored photos
  // brought in from outside the scope are exact copies, not look-alikes.
  write_file(photos_ / "old_lookalike.jpg", describe(9, 0.0));
  store_results(store_, *scan({photos_.path()}));
  // Has the same hash as new.jpg but no row. Outside the scope it is neither analysed nor
  // reported, so the scan does not learn of this copy.
  write_file(photos_ / "never_stored.jpg", describe(7));
  write_file(photos_ / "new.jpg", describe(7, 1.0));
  write_file(photos_ / "new2.jpg", describe(10, 2.0));
  PipelineConfig config;
  // The second path has a doubled slash and a trailing one, and must still match the file the walk
  // finds.
  config.scope = std::set<std::filesystem::path>{photos_.path() / "new.jpg", photos_.path().string() + "//new2.jpg/"};
  work_.calls = 0;
  progress_.calls.clear();
  std::optional<PipelineResult> result = scan({photos_.path()}, config);
  ASSERT_TRUE(result);
  EXPECT_EQ(work_.calls, 2);
  // The total counts the two files in scope; the earlier twin is added without being part of the
  // progress.
  EXPECT_EQ(progress_.calls.front(), std::make_pair(uint64_t(0), uint64_t(2)));
  EXPECT_EQ(file_names(*result), (std::set<std::string>{"new.jpg", "new2.jpg", "old_twin.jpg"}));
  EXPECT_EQ(result->earlier_scan_matches, 1u);
  ASSERT_EQ(result->exact_groups.size(), 1u);
  EXPECT_EQ(result->exact_groups[0].size(), 2u);
  // The earlier twin is a screenshot of low quality, yet in neither list and in no similar group.
  EXPECT_TRUE(result->screenshots.empty());
  EXPECT_TRUE(result->low_quality.empty());
  ASSERT_EQ(result->similar_groups.size(), 0u);  // new is in the exact group, so new+new2 loses a member

  // A root without a store reuses nothing and reports nothing outside the scope.
  std::optional<PipelineResult> without_store = run_pipeline_with(
      std::vector<ScanRoot>{{photos_.path(), nullptr}}, config, progress_.fn(), kNeverCancelled, work_.work());
  ASSERT_TRUE(without_store);
  EXPECT_EQ(without_store->earlier_scan_matches, 0u);
  EXPECT_EQ(without_store->photos.size(), 2u);
}

TEST_F(PipelineRun, SortsFailuresScreenshotsAndGroups) {
  // a, b and c lie at 0, 2 and 4 degrees and form one similar group. The screenshots at 1 degree
  // lie right between them, so being screenshots is what keeps them out.
  write_file(photos_ / "a.jpg", describe(1, 0.0));
  write_file(photos_ / "b.jpg", describe(2, 2.0));
  write_file(photos_ / "c.jpg", describe(3, 4.0, "low"));
  write_file(photos_ / "shot1.png", describe(4, 1.0, "shot"));
  write_file(photos_ / "shot2.png", describe(4, 1.0, "shot"));
  write_file(photos_ / "broken.jpg", describe(5, std::nullopt, "fail=truncated"));
  write_file(photos_ / "codec.heic", describe(6, std::nullopt, "heic"));
  std::optional<PipelineResult> result = scan({photos_.path()});
  ASSERT_TRUE(result);
  // Of the seven files, the two that fail to decode do not become photos.
  ASSERT_EQ(result->photos.size(), 5u);
  EXPECT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].first.filename(), "broken.jpg");
  EXPECT_EQ(result->failures[0].second, "truncated");
  // A missing codec has a list of its own and does not add to the failures.
  EXPECT_EQ(result->heic_codec_missing, (std::vector<std::filesystem::path>{photos_ / "codec.heic"}));
  EXPECT_EQ(result->raw_skipped, 0u);
  auto index_of = [&](const char* name) {
    for (const AnalyzedPhoto& p : result->photos) {
      if (p.path.filename() == name) return p.index;
    }
    // 99 is no valid index here, so a missing photo makes the comparisons below fail.
    return size_t(99);
  };
  std::vector<size_t> shots = {index_of("shot1.png"), index_of("shot2.png")};
  // The indices follow the walk, whose order is not fixed by this test, so both sides are sorted
  // before they are compared.
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(result->screenshots, shots);
  // c.jpg is listed as low quality and still belongs to the similar group below.
  EXPECT_EQ(result->low_quality, std::vector<size_t>{index_of("c.jpg")});
  // The screenshots are no similar shots, but they are exact copies.
  EXPECT_EQ(result->exact_groups, std::vector<std::vector<size_t>>{shots});
  ASSERT_EQ(result->similar_groups.size(), 1u);
  std::vector<size_t> similar = result->similar_groups[0].members;
  std::sort(similar.begin(), similar.end());
  std::vector<size_t> expected = {index_of("a.jpg"), index_of("b.jpg"), index_of("c.jpg")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(similar, expected);
}

// A rescan takes the similar groups the index keeps only while everything
// the grouping reads is as it was. The kept groups here are made up (all
// photos in one group), so taking them shows; each change must group anew.
struct GroupingInputChange {
  std::string name;
  // Runs between the two scans. It may change the files, the index or the config; the config
  // starts from its defaults and is used by the second scan alone.
  std::function<void(const std::filesystem::path& photos, Store& store, PipelineConfig& config)> apply;
  bool groups_anew = true;
};

TEST_F(PipelineRun, KeptSimilarGroupsAreTakenOnlyForUnchangedGroupingInputs) {
  // The time is moved on as well as the text, so the file counts as changed even if the new text
  // has the old length and is written within the same second.
  const auto touch = [](const std::filesystem::path& file, const std::string& text) {
    write_file(file, text);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::hours(1));
  };
  const std::vector<GroupingInputChange> changes = {
      {"nothing", [](auto&, auto&, auto&) {}, false},
      {"a file changed", [&](auto& photos, auto&, auto&) { touch(photos / "b.jpg", describe(2, 30.0)); }},
      {"a file turned screenshot",
       [&](auto& photos, auto&, auto&) { touch(photos / "a.jpg", describe(1, 0.0, "shot")); }},
      {"a copy appeared", [&](auto& photos, auto&, auto&) { write_file(photos / "e.jpg", describe(3, 4.0)); }},
      {"a file added", [](auto& photos, auto&, auto&) { write_file(photos / "e.jpg", describe(9, 60.0)); }},
      {"a file gone", [](auto& photos, auto&, auto&) { std::filesystem::remove(photos / "d.jpg"); }},
      {"a file kept", [](auto& photos, Store& store, auto&) { set_decision(store, photos / "c.jpg", "keep"); }},
      {"the threshold", [](auto&, auto&, PipelineConfig& config) { config.similarity_threshold = 0.5f; }},
      {"the group size", [](auto&, auto&, PipelineConfig& config) { config.max_group_size = 2; }},
      {"a stored embedding",
       [](auto& photos, Store& store, auto&) {
         // All columns but the embedding are carried over, so the row still matches its file and
         // is taken over. The change then lies in the stored embedding alone, 60 degrees instead
         // of 90, with no file touched.
         PhotoRow row = *store.photo_at((photos / "d.jpg").string()).value();
         PhotoUpsert changed{row.path, row.file_size, row.modified_unix};
         changed.pixel_hash = row.pixel_hash;
         changed.visual_features = EmbeddingFeatures{testing::planar_embedding(60.0)}.to_bytes();
         changed.blur_variance = row.blur_variance;
         changed.keeper_score = row.keeper_score;
         changed.is_unusable = row.is_unusable;
         changed.is_screenshot = row.is_screenshot;
         changed.version = row.version;
         StoreTxn txn = store.begin().value();
         ASSERT_TRUE(txn.upsert_photo(changed).ok());
         ASSERT_TRUE(txn.commit().ok());
       }},
  };
  for (const GroupingInputChange& change : changes) {
    SCOPED_TRACE(change.name);
    // Fresh folders and a fresh store for each case keep one change from reaching the next.
    TempDir data;
    TempDir photos;
    Store store = Store::open(data.path() / "index.db").value();
    write_file(photos.path() / "a.jpg", describe(1, 0.0));
    write_file(photos.path() / "b.jpg", describe(2, 2.0));
    write_file(photos.path() / "c.jpg", describe(3, 4.0));
    write_file(photos.path() / "d.jpg", describe(4, 90.0));
    const std::optional<PipelineResult> first = scan({photos.path()}, {}, &store);
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->similar_groups_remembered);
    // a, b and c at 0, 2 and 4 degrees group together; d at 90 stays alone.
    ASSERT_EQ(first->similar_groups.size(), 1u);
    store_results(store, *first);
    // Four members is a result the real grouping of these photos does not give, so it marks the
    // kept groups when they come back.
    const std::vector<SimilarGroup> made_up = {{{0, 1, 2, 3}, false}};
    {
      StoreTxn txn = store.begin().value();
      // The made-up groups are kept under the inputs the first scan really had, so a second scan
      // with the same inputs finds a match.
      const StoredGroupingMemo memo{{first->grouping_inputs.begin(), first->grouping_inputs.end()},
                                    encode_similar_groups(made_up)};
      ASSERT_TRUE(txn.keep_grouping_memo(memo).ok());
      ASSERT_TRUE(txn.commit().ok());
    }
    PipelineConfig config;
    change.apply(photos.path(), store, config);
    const std::optional<PipelineResult> second = scan({photos.path()}, config, &store);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->similar_groups_remembered, !change.groups_anew);
    // Checks the groups themselves as well as the flag: a scan that set the flag but grouped anew
    // would return three members, not four.
    const bool took_kept = second->similar_groups.size() == 1 && second->similar_groups[0].members.size() == 4;
    EXPECT_EQ(took_kept, !change.groups_anew);
  }
}

TEST_F(PipelineRun, AFolderTheWalkCouldNotOpenIsReportedFirstAmongTheFailures) {
  write_file(photos_ / "a.jpg", describe(1));
  write_file(photos_ / "broken.jpg", describe(5, std::nullopt, "fail=truncated"));
  ScanWork work = work_.work();
  work.walk = [](const std::filesystem::path& root, bool include_subfolders, const scan::FormatSwitches& formats) {
    std::vector<scan::FileRecord> records = FakeWork::walk(root, include_subfolders, formats);
    scan::FileRecord locked;
    locked.path = root / "locked";
    locked.error = "Permission denied (os error 13)";
    locked.is_folder = true;
    // The record goes in front of the files, as a walk result with an error and no photo behind
    // it. It must come out as a failure and not be handed to the analysis.
    records.insert(records.begin(), locked);
    return records;
  };
  const std::vector<ScanRoot> roots = {{photos_.path(), &store_}};
  std::optional<PipelineResult> result = run_pipeline_with(roots, {}, progress_.fn(), kNeverCancelled, work);
  ASSERT_TRUE(result);
  EXPECT_EQ(file_names(*result), (std::set<std::string>{"a.jpg"}));
  ASSERT_EQ(result->failures.size(), 2u);
  EXPECT_EQ(result->failures[0], std::make_pair(photos_ / "locked", std::string("Permission denied (os error 13)")));
  EXPECT_EQ(result->failures[1].first.filename(), "broken.jpg");
}

TEST_F(PipelineRun, ExactCopiesAcrossRootsOnlyWhenAllowed) {
  TempDir other;
  write_file(photos_ / "a.jpg", describe(1));
  write_file(other / "a.jpg", describe(1));
  PipelineConfig config;
  // Nothing is stored between the two scans, so both analyse the same two files and differ just in
  // the setting. The default allows copies across roots.
  EXPECT_EQ(scan({photos_.path(), other.path()}, config)->exact_groups.size(), 1u);
  config.allow_cross_root = false;
  EXPECT_EQ(scan({photos_.path(), other.path()}, config)->exact_groups.size(), 0u);
}

TEST_F(PipelineRun, OverlappingRootsGiveNoSelfCopies) {
  write_file(photos_ / "top.jpg", describe(1, 0.0));
  write_file(photos_ / "sub" / "inner.jpg", describe(2, 0.5));
  // A hard link is a second name for the same file, not a copy of it, so it must not form an exact
  // group with top.jpg.
  ASSERT_EQ(::link((photos_ / "top.jpg").c_str(), (photos_ / "hard_link.jpg").c_str()), 0);
  TempDir links;
  std::filesystem::create_directory_symlink(photos_.path(), links / "linked_root");
  // The same folder is reached directly, through its subfolder, a second time, through a symlink
  // and with a trailing slash. All of it comes down to two files.
  const std::vector<std::filesystem::path> roots = {photos_.path(), photos_ / "sub", photos_.path(),
                                                    links / "linked_root", photos_.path().string() + "/"};
  std::optional<PipelineResult> result = scan(roots);
  ASSERT_TRUE(result);
  EXPECT_EQ(work_.calls, 2);
  EXPECT_EQ(result->photos.size(), 2u);
  EXPECT_TRUE(result->exact_groups.empty());
  // The two real files, half a degree apart, are still grouped once, so dropping repeated places
  // does not drop true look-alikes.
  ASSERT_EQ(result->similar_groups.size(), 1u);
  EXPECT_EQ(result->similar_groups[0].members.size(), 2u);
  EXPECT_EQ(progress_.calls.front(), std::make_pair(uint64_t(0), uint64_t(2)));

  // The file in scope wins over an earlier place outside it.
  PipelineConfig scoped;
  scoped.scope = std::set<std::filesystem::path>{photos_ / "sub" / "inner.jpg"};
  // The first root reaches inner.jpg through the link, the second by the path the scope names.
  // Keeping simply the first place seen would leave the scope empty.
  std::optional<PipelineResult> narrowed = scan({links / "linked_root" / "sub", photos_.path()}, scoped);
  ASSERT_TRUE(narrowed);
  ASSERT_EQ(narrowed->photos.size(), 1u);
  EXPECT_EQ(narrowed->photos[0].path, photos_ / "sub" / "inner.jpg");
}

TEST_F(PipelineRun, AStoredPlaceOfTheSameFileIsNoEarlierCopy) {
  write_file(photos_ / "top.jpg", describe(1));
  TempDir links;
  std::filesystem::create_directory_symlink(photos_.path(), links / "linked_root");
  store_results(store_, *scan({links / "linked_root"}));  // stored under the linked path
  PipelineConfig scoped;
  scoped.scope = std::set<std::filesystem::path>{photos_ / "top.jpg"};
  // top.jpg now has two places: one in scope, one outside it with a stored row and the same hash.
  // Matching by hash alone would report the file as a copy of itself.
  std::optional<PipelineResult> result = scan({photos_.path(), links / "linked_root"}, scoped);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->photos.size(), 1u);
  EXPECT_EQ(result->earlier_scan_matches, 0u);
  EXPECT_TRUE(result->exact_groups.empty());
}

TEST_F(PipelineRun, NamesThatAreNoTextAreNeverTakenOverFromTheIndex) {
  // Two names that are not UTF-8 read as the same text, and the index is
  // keyed by text: its one row for both belongs to neither for sure. Taken
  // over, it would make two different photos of one size and time exact copies.
  const std::filesystem::path first_name = photos_ / "\xff.jpg";
  const std::filesystem::path second_name = photos_ / "\xfe.jpg";
  write_file(first_name, describe(1));
  write_file(second_name, describe(2));
  // Both texts are 6 bytes long, so with equal times the two files match in size and time, and a
  // row could pass for either one.
  std::filesystem::last_write_time(second_name, std::filesystem::last_write_time(first_name));
  std::optional<PipelineResult> first = scan({photos_.path()});
  ASSERT_TRUE(first);
  ASSERT_EQ(first->photos.size(), 2u);
  for (AnalyzedPhoto& photo : first->photos) photo.path = utf8_lossy(photo.path.native());  // as the scan API stores
  store_results(store_, *first);
  work_.calls = 0;
  std::optional<PipelineResult> second = scan({photos_.path()});
  ASSERT_TRUE(second);
  EXPECT_EQ(work_.calls, 2);
  EXPECT_TRUE(second->exact_groups.empty());
}

TEST_F(PipelineRun, CancellingBeforeTheFirstFileAnalysesNothing) {
  write_distinct_photos(8);
  std::vector<ScanRoot> roots = {{photos_.path(), &store_}};
  std::optional<PipelineResult> result = run_pipeline_with(
      roots, PipelineConfig{}, progress_.fn(), [] { return true; }, work_.work());
  EXPECT_FALSE(result);
  EXPECT_EQ(work_.calls, 0);
  // The opening progress call is made before the cancel check, so it still arrives.
  EXPECT_EQ(progress_.calls, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 8}}));
}

TEST_F(PipelineRun, CancellingWhileTheLastFilesRunGivesNoResult) {
  write_distinct_photos(8);
  std::atomic<bool> cancelled{false};
  std::atomic<int> finished{0};
  work_.on_analyse = [&](const std::filesystem::path&) {
    // By the time the eighth analysis gets here, all eight have started, so none is left to be
    // skipped. The cancel can then be noticed only after the stage, which must still give no
    // result.
    if (++finished == 8) cancelled = true;  // the last file sets the flag as it finishes
  };
  std::vector<ScanRoot> roots = {{photos_.path(), &store_}};
  std::optional<PipelineResult> result = run_pipeline_with(
      roots, PipelineConfig{}, progress_.fn(), [&] { return cancelled.load(); }, work_.work());
  EXPECT_FALSE(result);
  EXPECT_EQ(work_.calls, 8);
  EXPECT_EQ(progress_.calls.size(), 9u);  // files already running finish and report
}

TEST_F(PipelineRun, ACancelDuringGroupingIsNotNoticed) {
  write_distinct_photos(4);
  // Atomic because the files' cancel checks may run on several threads.
  std::atomic<int> reads{0};
  // Read once before each of the 4 files and once after the stage; later reads say "cancelled".
  CancelFn late = [&] { return ++reads > 5; };
  std::vector<ScanRoot> roots = {{photos_.path(), &store_}};
  std::optional<PipelineResult> result = run_pipeline_with(roots, PipelineConfig{}, progress_.fn(), late, work_.work());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->photos.size(), 4u);
  // Exactly 4 + 1 reads: had the grouping asked as well, the sixth read would have said
  // "cancelled" and the count would be higher.
  EXPECT_EQ(reads, 5);
}

TEST_F(PipelineRun, DecodeThreadCapBoundsTheAnalysesAtOnce) {
  write_distinct_photos(24);
  work_.delay = std::chrono::milliseconds(5);
  struct Case {
    const char* value;
    int at_most;
  };
  // Spaces around the number and a plus sign are accepted, so " 2 " and "+2" both mean 2.
  const Case cases[] = {{"1", 1}, {" 2 ", 2}, {"+2", 2}, {"3", 3}};
  for (const Case& c : cases) {
    setenv("TOVRIN_MAX_DECODE_THREADS", c.value, 1);
    work_.most_in_flight = 0;
    // The results are not stored, so each scan analyses all 24 files again and the peak is
    // measured afresh.
    ASSERT_TRUE(scan({photos_.path()}));
    // Just an upper bound is checked, since how many analyses really overlap depends on the
    // scheduler.
    EXPECT_LE(work_.most_in_flight, c.at_most) << c.value;
    EXPECT_GE(work_.most_in_flight, 1) << c.value;
  }
  // On a machine with few cores the default pool may be too small to show that the cap is off, so
  // this part is left out there.
  if (std::thread::hardware_concurrency() >= 4) {
    // Values that are no count leave the work to the default pool.
    for (const char* value : {"0", "-1", "four", "", "+", "99999999999999999999"}) {
      setenv("TOVRIN_MAX_DECODE_THREADS", value, 1);
      work_.most_in_flight = 0;
      ASSERT_TRUE(scan({photos_.path()}));
      EXPECT_GT(work_.most_in_flight, 1) << '"' << value << '"';
    }
  }
  // The environment belongs to the whole process, so the last value would otherwise carry over
  // into later tests.
  unsetenv("TOVRIN_MAX_DECODE_THREADS");
}

}  // namespace
}  // namespace tovrin::pipeline
