// Scans through the bridge: the event stream, the summary, the index it
// leaves, cancelling by closing the port, failures, and reuse on a rescan.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/decode.h"
#include "analysis/embedding.h"
#include "analysis/features.h"
#include "bridge/records.h"
#include "core/hex.h"
#include "core/sqlite_statement.h"
#include "support/bridge_fixture.h"
#include "support/bridge_photo_files.h"
#include "support/scan_fingerprint.h"
#include "support/test_images.h"

namespace tovrin::testing {
namespace {

using bridge::GroupDto;
using bridge::PhotoDto;
using bridge::ScanDoneDto;
using bridge::ScanEventDto;
using bridge::ScanOptionsDto;
using bridge::ScanProgressDto;
using bridge::ScanRootDto;
using bridge::ScanSummaryDto;

// One scan as the user interface sees it.
struct ScanRun {
  std::vector<ScanEventDto> events;      // the success frames of the stream, in order
  std::optional<ReceivedFrame> closing;  // the stream's close frame
  ReceivedFrame reply;                   // the call's own reply
  int64_t events_port = 0;

  std::vector<ScanProgressDto> progress(const std::string& phase) const {
    std::vector<ScanProgressDto> found;
    for (const ScanEventDto& event : events) {
      if (const auto* p = std::get_if<ScanProgressDto>(&event); p && p->phase == phase) found.push_back(*p);
    }
    return found;
  }
  std::optional<ScanSummaryDto> summary() const {
    if (events.empty() || !std::holds_alternative<ScanDoneDto>(events.back())) return std::nullopt;
    return std::get<ScanDoneDto>(events.back()).summary;
  }
};

std::vector<std::string> phases_of(const ScanRun& run) {
  std::vector<std::string> phases;
  for (const ScanEventDto& event : run.events) {
    const auto* p = std::get_if<ScanProgressDto>(&event);
    const std::string phase = p ? p->phase : "done";
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  }
  return phases;
}

// Every photo record of a summary, in groups and lists.
std::vector<PhotoDto> all_records(const ScanSummaryDto& summary) {
  std::vector<PhotoDto> photos;
  for (const GroupDto& group : summary.groups) photos.insert(photos.end(), group.photos.begin(), group.photos.end());
  for (const auto* list : {&summary.screenshots, &summary.unusable, &summary.ungrouped}) {
    photos.insert(photos.end(), list->begin(), list->end());
  }
  return photos;
}

class ScanApiTest : public BridgeTest {
 protected:
  // Runs a scan; `close_events_after` makes the events port refuse every
  // frame after that many (the user interface cancelling).
  ScanRun scan(const std::vector<ScanRootDto>& roots, const ScanOptionsDto& options = full_scan_options(),
               int close_events_after = -1) {
    ScanRun run;
    run.events_port = host().open_port();
    if (close_events_after >= 0) host().close_after(run.events_port, close_events_after);
    const int64_t reply_port = host().open_port();
    host().dispatch(FunctionNumber::scanLibrary, reply_port,
                    encode_arguments(roots, options, std::to_string(run.events_port)));
    if (close_events_after < 0) {
      while (auto frame = host().next_frame(run.events_port)) {
        if (frame->action == kStreamClosed) {
          run.closing = std::move(frame);
          break;
        }
        EXPECT_EQ(frame->action, kSuccess);
        run.events.push_back(frame->decode<ScanEventDto>());
      }
    }
    auto reply = host().next_frame(reply_port);
    if (!reply) throw std::runtime_error("scan gave no reply");
    run.reply = std::move(*reply);
    if (close_events_after >= 0) {
      while (auto frame = host().next_frame(run.events_port, std::chrono::milliseconds(0))) {
        run.events.push_back(frame->decode<ScanEventDto>());
      }
    }
    return run;
  }

  std::vector<ScanRootDto> roots() const { return {{photos_.path().string(), false}}; }

  TempDir photos_;
};

TEST_F(ScanApiTest, AScanStreamsItsEventsClosesTheStreamAndThenReplies) {
  const Image scene = noise_image(96, 64, PixelLayout::Rgb8, 1);
  write_jpeg(photos_ / "a.jpg", scene);
  std::filesystem::create_directories(photos_ / "sub");
  std::filesystem::copy_file(photos_ / "a.jpg", photos_ / "sub" / "copy.jpg");
  write_jpeg(photos_ / "b.jpg", flat_image(80, 80, PixelLayout::Rgb8, {200, 40, 40}));
  write_file(photos_ / "broken.jpg", "this is no JPEG");

  const ScanRun run = scan(roots());
  ASSERT_EQ(run.reply.action, kSuccess) << (run.reply.action == kFailure ? run.reply.text() : "");
  EXPECT_TRUE(run.reply.payload.empty());
  ASSERT_TRUE(run.closing.has_value());
  EXPECT_LT(run.closing->sequence, run.reply.sequence);

  EXPECT_EQ(phases_of(run), (std::vector<std::string>{"scanning", "analyzing", "grouping", "done"}));
  EXPECT_EQ(run.progress("scanning")[0], (ScanProgressDto{"scanning", 0, 0}));
  EXPECT_EQ(run.progress("grouping"), (std::vector<ScanProgressDto>{{"grouping", 0, 0}}));
  const auto analyzing = run.progress("analyzing");
  ASSERT_EQ(analyzing.size(), 5u);  // reused and total first, then one per analysed file
  EXPECT_EQ(analyzing[0], (ScanProgressDto{"analyzing", 0, 4}));
  std::set<int64_t> done;
  for (size_t i = 1; i < analyzing.size(); ++i) done.insert(analyzing[i].current);
  EXPECT_EQ(done, (std::set<int64_t>{1, 2, 3, 4}));

  const auto summary = run.summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->totalPhotos, 3);
  EXPECT_EQ(summary->decodeErrors, 1);
  ASSERT_EQ(summary->decodeErrorDetails.size(), 1u);
  EXPECT_EQ(summary->decodeErrorDetails[0].path, (photos_ / "broken.jpg").string());
  EXPECT_FALSE(summary->decodeErrorDetails[0].message.empty());
  EXPECT_EQ(summary->earlierScanMatches, 0);
  EXPECT_GE(summary->elapsedSeconds, 0.0);

  const auto exact = std::find_if(summary->groups.begin(), summary->groups.end(),
                                  [](const GroupDto& g) { return g.kind == "exact_duplicate"; });
  ASSERT_NE(exact, summary->groups.end());
  EXPECT_EQ(exact->similarity, 1.0);
  EXPECT_FALSE(exact->isBurst);
  ASSERT_EQ(exact->photos.size(), 2u);
  EXPECT_EQ(std::count_if(exact->photos.begin(), exact->photos.end(), [](const PhotoDto& p) { return p.isKeeper; }), 1);

  // Each analysed photo is reported exactly once, with its row id and thumbnail.
  const std::vector<PhotoRow> rows = index_rows();
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<PhotoDto> records = all_records(*summary);
  ASSERT_EQ(records.size(), 3u);
  for (const PhotoDto& photo : records) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const PhotoRow& r) { return r.id == photo.id; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->path, photo.path);
    EXPECT_EQ(photo.fileSize, std::filesystem::file_size(photo.path));
    ASSERT_TRUE(photo.thumbnailPath.has_value()) << photo.path;
    EXPECT_GT(std::filesystem::file_size(*photo.thumbnailPath), 0u);
    EXPECT_EQ(photo.userDecision, std::nullopt);
    ASSERT_TRUE(row->visual_features.has_value());
    EXPECT_EQ(row->visual_features->size(), EMBEDDING_BLOB_SIZE);
    ASSERT_TRUE(row->pixel_hash.has_value());
    EXPECT_EQ(row->pixel_hash->size(), 64u);
    EXPECT_EQ(row->pixel_hash->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(row->content_hash, std::nullopt);
    // The record shows the stored analysis.
    EXPECT_EQ(std::optional(photo.blurVariance), row->blur_variance);
    EXPECT_EQ(std::optional(photo.keeperScore), row->keeper_score);
    EXPECT_EQ(std::optional(photo.isUnusable), row->is_unusable);
    EXPECT_EQ(std::optional(photo.isScreenshot), row->is_screenshot);
    EXPECT_EQ(photo.timestampUnix, row->timestamp_unix);
    if (photo.path != (photos_ / "b.jpg").string()) {
      EXPECT_EQ(row->group_id, exact->id);
    }
  }
}

// Every photo appears once: in its group (low-quality copies too), else as a
// screenshot, else as unusable, else as ungrouped.
TEST_F(ScanApiTest, TheSummaryPutsEveryPhotoInOnePlace) {
  write_jpeg(photos_ / "Screenshot_1.jpg", flat_image(64, 64, PixelLayout::Rgb8, {128, 128, 128}));
  write_jpeg(photos_ / "noise.jpg", noise_image(64, 64, PixelLayout::Rgb8, 7));
  write_jpeg(photos_ / "flat.jpg", flat_image(64, 64, PixelLayout::Rgb8, {20, 90, 200}));
  std::filesystem::copy_file(photos_ / "flat.jpg", photos_ / "flat_copy.jpg");
  write_jpeg(photos_ / "sharp.jpg", noise_image(96, 64, PixelLayout::Rgb8, 3));
  ScanOptionsDto options = full_scan_options();
  options.blurVarianceThreshold = 1e12;                                          // every photo is blurry: low quality
  options.moderateVisualThreshold = options.nearDuplicateVisualThreshold = 1.5;  // no similar groups

  const auto summary = scan(roots(), options).summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->totalPhotos, 5);
  const auto names = [](const std::vector<PhotoDto>& photos) {
    std::vector<std::string> found;
    for (const PhotoDto& photo : photos) found.push_back(std::filesystem::path(photo.path).filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  ASSERT_EQ(summary->groups.size(), 1u);
  EXPECT_EQ(summary->groups[0].kind, "exact_duplicate");
  EXPECT_EQ(names(summary->groups[0].photos), (std::vector<std::string>{"flat.jpg", "flat_copy.jpg"}));
  // A low-quality screenshot outside every group is listed as a screenshot only.
  EXPECT_EQ(names(summary->screenshots), (std::vector<std::string>{"Screenshot_1.jpg"}));
  EXPECT_EQ(names(summary->unusable), (std::vector<std::string>{"noise.jpg", "sharp.jpg"}));
  EXPECT_TRUE(summary->ungrouped.empty());
  for (const PhotoDto& photo : all_records(*summary)) {
    EXPECT_TRUE(photo.isUnusable) << photo.path;
    EXPECT_EQ(photo.isScreenshot, photo.path.ends_with("Screenshot_1.jpg")) << photo.path;
  }
}

TEST_F(ScanApiTest, ARescanKeepsDecisionsAndLeavesKeptPhotosOut) {
  write_jpeg(photos_ / "a.jpg", noise_image(64, 64, PixelLayout::Rgb8, 1));
  write_jpeg(photos_ / "b.jpg", noise_image(64, 64, PixelLayout::Rgb8, 2));
  ASSERT_EQ(scan(roots()).reply.action, kSuccess);
  const std::vector<PhotoRow> first = index_rows();
  ASSERT_EQ(first.size(), 2u);
  host().call(FunctionNumber::setDecision, encode_arguments(first[0].id, std::optional<std::string>("keep")));
  host().call(FunctionNumber::setDecision, encode_arguments(first[1].id, std::optional<std::string>("delete")));

  const ScanRun rescan = scan(roots());
  ASSERT_EQ(rescan.reply.action, kSuccess);
  // The kept photo is left out; the other is reused, not analysed again.
  EXPECT_EQ(rescan.progress("analyzing"), (std::vector<ScanProgressDto>{{"analyzing", 1, 1}}));
  const auto summary = rescan.summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->previouslyKeptExcluded, 1);
  EXPECT_EQ(summary->totalPhotos, 1);
  const std::vector<PhotoDto> records = all_records(*summary);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id, first[1].id);
  EXPECT_EQ(records[0].userDecision, "delete");

  ScanOptionsDto with_kept = full_scan_options();
  with_kept.showPreviouslyKeptPhotos = true;
  const auto all = scan(roots(), with_kept).summary();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->previouslyKeptExcluded, 0);
  EXPECT_EQ(all->totalPhotos, 2);
  EXPECT_EQ(index_rows().size(), 2u);
}

TEST_F(ScanApiTest, ClosingTheEventPortCancelsTheScanWithoutTouchingTheIndex) {
  for (uint32_t i = 0; i < 24; ++i) {
    write_jpeg(photos_ / ("p" + std::to_string(i) + ".jpg"), noise_image(128, 96, PixelLayout::Rgb8, i + 1));
  }
  // The port takes "scanning" and the first "analyzing" event, then closes.
  const ScanRun run = scan(roots(), full_scan_options(), 2);
  EXPECT_EQ(run.reply.action, kSuccess);
  EXPECT_TRUE(run.reply.payload.empty());
  ASSERT_EQ(run.events.size(), 2u);
  EXPECT_EQ(phases_of(run), (std::vector<std::string>{"scanning", "analyzing"}));
  // The refused frames: some "analyzing" events, then the close frame; never a "done".
  const std::vector<uint8_t> refused = host().refused_actions(run.events_port);
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.back(), kStreamClosed);
  EXPECT_EQ(std::count(refused.begin(), refused.end(), kStreamClosed), 1);
  EXPECT_TRUE(index_rows().empty());
}

TEST_F(ScanApiTest, AScopeLimitsTheScanAndRepeatedScopePathsCountOnce) {
  write_jpeg(photos_ / "a.jpg", noise_image(48, 48, PixelLayout::Rgb8, 1));
  write_jpeg(photos_ / "b.jpg", noise_image(48, 48, PixelLayout::Rgb8, 2));
  ScanOptionsDto options = full_scan_options();
  options.scopePaths = {(photos_ / "a.jpg").string(), (photos_ / "a.jpg").string()};
  const ScanRun run = scan(roots(), options);
  ASSERT_EQ(run.reply.action, kSuccess);
  EXPECT_EQ(run.progress("analyzing").front(), (ScanProgressDto{"analyzing", 0, 1}));
  const auto summary = run.summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->totalPhotos, 1);
  const std::vector<PhotoRow> rows = index_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].path, (photos_ / "a.jpg").string());
}

TEST_F(ScanApiTest, AScanWithoutRootsCommitsNothingAndReportsZeros) {
  const ScanRun run = scan({});
  ASSERT_EQ(run.reply.action, kSuccess);
  ASSERT_EQ(run.events.size(), 4u);
  EXPECT_EQ(run.progress("analyzing"), (std::vector<ScanProgressDto>{{"analyzing", 0, 0}}));
  auto summary = run.summary();
  ASSERT_TRUE(summary.has_value());
  summary->elapsedSeconds = 0.0;
  EXPECT_EQ(*summary, ScanSummaryDto{});
  EXPECT_TRUE(run.closing.has_value());
}

// A scan starts by sweeping what interrupted thumbnail writes left
// (stale_temporaries_test has the rules).
TEST_F(ScanApiTest, AScanRemovesStaleTemporaryThumbnails) {
  const std::string thumbnail = std::string(64, 'c') + ".jpg";
  const std::filesystem::path stale = library_dir() / "thumbnails" / ("." + thumbnail + ".tmp-7-0");
  const std::filesystem::path fresh = library_dir() / "thumbnails" / ("." + thumbnail + ".tmp-7-1");
  write_file(stale);
  write_file(fresh);
  std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  ASSERT_EQ(scan({}).reply.action, kSuccess);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST_F(ScanApiTest, AnIndexThatCannotBeOpenedEndsTheStreamWithoutEvents) {
  write_jpeg(photos_ / "a.jpg", noise_image(32, 32, PixelLayout::Rgb8, 1));
  std::filesystem::create_directories(index_path());
  const ScanRun run = scan(roots());
  EXPECT_TRUE(run.events.empty());
  ASSERT_TRUE(run.closing.has_value());
  ASSERT_EQ(run.reply.action, kFailure);
  const std::string report = run.reply.text();
  EXPECT_TRUE(report.starts_with("internal failure in `scan_library` on thread `bridge-worker-")) << report;
  EXPECT_NE(report.find(": failed to open index database: "), std::string::npos) << report;
}

// A scan whose writes the database refuses leaves nothing of itself in the index.
TEST_F(ScanApiTest, AScanThatCannotWriteAbortsAndRollsBack) {
  write_jpeg(photos_ / "a.jpg", noise_image(48, 48, PixelLayout::Rgb8, 1));
  std::filesystem::copy_file(photos_ / "a.jpg", photos_ / "b.jpg");
  struct Case {
    const char* trigger;
    const char* message;
  };
  const Case cases[] = {
      {"CREATE TRIGGER refuse BEFORE INSERT ON photos WHEN NEW.path LIKE '%b.jpg' "
       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;",
       ": failed to upsert photo: "},
      {"CREATE TRIGGER refuse BEFORE INSERT ON groups BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;",
       ": failed to create group: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::filesystem::create_directories(library_dir());
    {
      auto store = Store::open(index_path());
      ASSERT_TRUE(store.ok());
      ASSERT_EQ(sqlite3_exec(store->connection(), "DROP TRIGGER IF EXISTS refuse;", nullptr, nullptr, nullptr),
                SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(store->connection(), c.trigger, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const ScanRun run = scan(roots());
    ASSERT_EQ(run.reply.action, kFailure);
    const std::string report = run.reply.text();
    EXPECT_TRUE(report.starts_with("internal failure in `scan_library` on thread `")) << report;
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_NE(report.find("refused by the test"), std::string::npos) << report;
    EXPECT_FALSE(run.summary().has_value());
    EXPECT_TRUE(run.closing.has_value());
    EXPECT_TRUE(index_rows().empty());
  }
}

// A photo set already in the index, unchanged on disk: the files hold no image
// at all, so any attempt to decode one would end in a decoding error.
// A rescan writes each row as the analysis says it should be, whether the row
// keeps its stored blob (taken over) or gets a new one (the file changed).
TEST_F(ScanApiTest, ARescanRestoresAlteredRowsAndPicksUpAChangedFile) {
  write_jpeg(photos_ / "a.jpg", noise_image(64, 64, PixelLayout::Rgb8, 1));
  std::filesystem::copy_file(photos_ / "a.jpg", photos_ / "a copy.jpg");  // a group, as most rescans have
  write_jpeg(photos_ / "b.jpg", noise_image(64, 64, PixelLayout::Rgb8, 2));
  write_jpeg(photos_ / "c.jpg", noise_image(64, 64, PixelLayout::Rgb8, 3));
  ASSERT_EQ(scan(roots()).reply.action, kSuccess);
  const std::vector<PhotoRow> first = index_rows();
  ASSERT_EQ(first.size(), 4u);
  {
    auto store = Store::open(index_path());
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(exec(store->connection(), ("UPDATE photos SET pixel_hash = upper(pixel_hash), content_hash = 'old', "
                                           "embedding = x'00' WHERE path = '" +
                                           (photos_ / "b.jpg").string() + "'")
                                              .c_str())
                    .ok());
  }
  write_jpeg(photos_ / "c.jpg", noise_image(64, 64, PixelLayout::Rgb8, 4));
  std::filesystem::last_write_time(photos_ / "c.jpg",
                                   std::filesystem::last_write_time(photos_ / "c.jpg") + std::chrono::hours(1));

  const ScanRun rescan = scan(roots());
  ASSERT_EQ(rescan.reply.action, kSuccess);
  EXPECT_EQ(rescan.progress("analyzing").front(), (ScanProgressDto{"analyzing", 3, 4}));
  const std::vector<PhotoRow> second = index_rows();
  ASSERT_EQ(second.size(), 4u);
  for (size_t i = 0; i < second.size(); ++i) {
    const PhotoRow& row = second[i];
    const std::string name = std::filesystem::path(row.path).filename().string();
    EXPECT_EQ(row.content_hash, std::nullopt) << name;
    EXPECT_EQ(row.pixel_hash.value_or("").find_first_of("ABCDEF"), std::string::npos) << name;
    if (name == "c.jpg") {
      auto decoded = decode::decode_image(row.path);
      ASSERT_TRUE(decoded.ok());
      const auto embedding = embedding::extract_embedding_from_image(decoded->image);
      ASSERT_TRUE(embedding.has_value());
      EXPECT_EQ(row.visual_features, embedding->to_bytes()) << "the changed file's new analysis";
      EXPECT_NE(row.visual_features, first[i].visual_features);
    } else {
      EXPECT_EQ(row.visual_features, first[i].visual_features) << name;
      EXPECT_EQ(row.pixel_hash, first[i].pixel_hash) << name;
    }
  }
  std::map<std::string, std::optional<int64_t>> group_of;
  for (const PhotoRow& row : second) group_of[std::filesystem::path(row.path).filename().string()] = row.group_id;
  EXPECT_TRUE(group_of["a.jpg"].has_value());
  EXPECT_EQ(group_of["a.jpg"], group_of["a copy.jpg"]);
  auto store = Store::open(index_path());
  ASSERT_TRUE(store.ok());
  auto with_embedding =
      Statement::prepare(store->connection(), "SELECT COUNT(*) FROM photos WHERE embedding IS NOT NULL");
  ASSERT_TRUE(with_embedding.ok());
  ASSERT_EQ(with_embedding->step(), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(with_embedding->get(), 0), 0);
}

// The stored row of a file at `path` that is no image: its analysis is taken
// over from the row, whose pixel hash is made from `pixel_key` and whose
// embedding is the unit vector `direction` (rows of distinct directions are
// not alike at all).
PhotoUpsert seeded_row(const std::filesystem::path& path, size_t pixel_key, size_t direction) {
  write_file(path, "not an image " + std::to_string(direction));
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  PhotoUpsert row;
  row.path = path.string();
  row.file_size = status.st_size;
  row.modified_unix = status.st_mtim.tv_sec;
  row.version = file_version_of(status);
  std::array<uint8_t, 32> hash{};
  std::memcpy(hash.data(), &pixel_key, sizeof pixel_key);
  row.pixel_hash = to_hex(hash);
  EmbeddingFeatures embedding;
  embedding.values.assign(EMBEDDING_DIM, 0.0f);
  embedding.values[direction] = 1.0f;
  row.visual_features = embedding.to_bytes();
  row.blur_variance = 500.0;
  row.is_unusable = false;
  row.is_screenshot = false;
  row.keeper_score = 0.75;
  return row;
}

TEST_F(ScanApiTest, ARescanOfAThousandUnchangedPhotosDecodesNothing) {
  constexpr size_t kPhotos = 1000;
  std::vector<PhotoUpsert> stored;
  for (size_t i = 0; i < kPhotos; ++i) {
    stored.push_back(seeded_row(photos_ / ("IMG_" + std::to_string(1000 + i) + ".jpg"), i, i));
  }
  seed_photos(stored);

  const ScanRun run = scan(roots());
  ASSERT_EQ(run.reply.action, kSuccess) << (run.reply.action == kFailure ? run.reply.text() : "");
  EXPECT_EQ(run.progress("analyzing"), (std::vector<ScanProgressDto>{{"analyzing", kPhotos, kPhotos}}));
  const auto summary = run.summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->decodeErrors, 0);
  EXPECT_EQ(summary->totalPhotos, int64_t(kPhotos));
  EXPECT_TRUE(summary->groups.empty());
  EXPECT_EQ(summary->ungrouped.size(), kPhotos);
  const std::vector<PhotoRow> rows = index_rows();
  ASSERT_EQ(rows.size(), kPhotos);
  for (const PhotoRow& row : rows) {
    EXPECT_EQ(row.keeper_score, 0.75);
    EXPECT_EQ(row.content_hash, std::nullopt);
  }
}

// Every record of a rescan's summary is what the index holds once the rescan
// has written it, not what the rows held before: stored values that the
// analysis gives back otherwise (doubles rounded through floats, one to 0),
// the user's decision, the groups' ids, and a photo analysed anew beside
// those taken over.
TEST_F(ScanApiTest, EveryRecordOfARescanIsWhatTheIndexHoldsAfterIt) {
  std::vector<PhotoUpsert> stored;
  for (size_t i = 0; i < 6; ++i) {
    stored.push_back(seeded_row(photos_ / ("IMG_" + std::to_string(1000 + i) + ".jpg"), i < 4 ? i / 2 : i, i));
  }
  stored[0].blur_variance = 0.1;
  stored[1].keeper_score = 0.3;
  stored[2].keeper_score = -0.0;
  stored[3].gps_lat = 1.1;
  stored[3].gps_lon = -2.2;
  stored[3].timestamp_unix = 1'500'000'000;
  stored[4].blur_variance = 1e-50;
  stored[5].is_unusable = true;
  seed_photos(stored);
  {
    auto store = Store::open(index_path());
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE(exec(store->connection(),
                     ("UPDATE photos SET user_decision = 'delete' WHERE path = '" + stored[1].path + "'").c_str())
                    .ok());
  }
  write_jpeg(photos_ / "new.jpg", noise_image(64, 64, PixelLayout::Rgb8, 1));

  const auto summary = scan(roots()).summary();
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->groups.size(), 2u);
  std::map<std::string, PhotoRow> row_of;
  for (PhotoRow& row : index_rows()) row_of[row.path] = std::move(row);
  ASSERT_EQ(row_of.size(), 7u);
  EXPECT_NE(row_of[stored[0].path].blur_variance, 0.1) << "the rescan writes the value rounded through a float";
  const std::vector<PhotoDto> records = all_records(*summary);
  ASSERT_EQ(records.size(), 7u);
  const auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
  for (const PhotoDto& record : records) {
    ASSERT_TRUE(row_of.contains(record.path)) << record.path;
    const PhotoRow& row = row_of[record.path];
    EXPECT_EQ(record.id, row.id) << record.path;
    EXPECT_EQ(record.fileSize, row.file_size) << record.path;
    EXPECT_EQ(bits(record.blurVariance), bits(row.blur_variance.value_or(0.0))) << record.path;
    EXPECT_EQ(bits(record.keeperScore), bits(row.keeper_score.value_or(0.0))) << record.path;
    EXPECT_EQ(record.isUnusable, row.is_unusable.value_or(false)) << record.path;
    EXPECT_EQ(record.isScreenshot, row.is_screenshot.value_or(false)) << record.path;
    EXPECT_EQ(record.timestampUnix, row.timestamp_unix) << record.path;
    EXPECT_EQ(record.userDecision, row.user_decision) << record.path;
  }
  for (const GroupDto& group : summary->groups) {
    for (const PhotoDto& photo : group.photos) EXPECT_EQ(row_of[photo.path].group_id, group.id) << photo.path;
  }
}

// Each group's record lists the photos the index puts in that group, with one
// keeper, and the groups come in the order they were created: many groups,
// so that their records are made on several threads.
TEST_F(ScanApiTest, EachGroupsRecordHoldsThePhotosOfThatGroup) {
  constexpr size_t kPairs = 300;
  std::vector<PhotoUpsert> stored;
  for (size_t i = 0; i < 2 * kPairs; ++i) {
    stored.push_back(seeded_row(photos_ / ("IMG_" + std::to_string(1000 + i) + ".jpg"), i / 2, i));
  }
  seed_photos(stored);

  const auto summary = scan(roots()).summary();
  ASSERT_TRUE(summary.has_value());
  ASSERT_EQ(summary->groups.size(), kPairs);
  std::map<int64_t, std::set<std::string>> paths_of_group;
  for (const PhotoRow& row : index_rows()) {
    if (row.group_id) paths_of_group[*row.group_id].insert(row.path);
  }
  ASSERT_EQ(paths_of_group.size(), kPairs);
  for (size_t g = 0; g < kPairs; ++g) {
    const GroupDto& group = summary->groups[g];
    if (g > 0) {
      EXPECT_GT(group.id, summary->groups[g - 1].id);
    }
    std::set<std::string> paths;
    for (const PhotoDto& photo : group.photos) paths.insert(photo.path);
    EXPECT_EQ(paths, paths_of_group[group.id]) << "group " << g;
    EXPECT_EQ(std::count_if(group.photos.begin(), group.photos.end(), [](const PhotoDto& p) { return p.isKeeper; }), 1)
        << "group " << g;
  }
}

// The bytes of a JPEG file of `image`, padded with zeros after its end (which
// decoders never read) to `size` bytes.
std::string jpeg_bytes_of_size(const std::filesystem::path& scratch, const Image& image, size_t size) {
  write_jpeg(scratch, image);
  std::string bytes = file_contents(scratch);
  std::filesystem::remove(scratch);
  EXPECT_LE(bytes.size(), size);
  bytes.resize(size, '\0');
  return bytes;
}

void set_modified(const std::filesystem::path& path, const struct timespec& modified) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A photo changed on disk at the same size and within the same second as the
// analysed version is analysed again: before, its stale row made it an exact
// copy of the photo it used to equal, and a commit would have deleted it.
TEST_F(ScanApiTest, APhotoChangedWithinTheSameSecondAtTheSameSizeIsAnalysedAgain) {
  struct Case {
    const char* name;
    bool replaced_by_rename;  // another file takes the path, else rewritten in place
    long nanoseconds_shift;   // of the restored modification time
  };
  const Case cases[] = {
      {"rewritten in place, modification time restored exactly", false, 0},
      {"rewritten in place, later in the same second", false, 1},
      {"replaced by another file of the same size and time", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::vector<ScanRootDto> here{{folder.path().string(), false}};
    constexpr size_t kSize = 16384;  // more than either photo's JPEG
    write_file(folder / "a.jpg",
               jpeg_bytes_of_size(folder.path() / "scratch", noise_image(64, 64, PixelLayout::Rgb8, 1), kSize));
    std::filesystem::copy_file(folder / "a.jpg", folder / "b.jpg");
    const auto first = scan(here).summary();
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->groups.size(), 1u);

    struct stat before {};
    ASSERT_EQ(::stat((folder / "b.jpg").c_str(), &before), 0);
    const std::string other =
        jpeg_bytes_of_size(folder.path() / "scratch", noise_image(64, 64, PixelLayout::Rgb8, 2), kSize);
    struct timespec modified = before.st_mtim;
    modified.tv_nsec = modified.tv_nsec == 0 ? c.nanoseconds_shift : modified.tv_nsec - c.nanoseconds_shift;
    const std::filesystem::path written = c.replaced_by_rename ? folder.path() / "b.new" : folder.path() / "b.jpg";
    write_file(written, other);
    set_modified(written, modified);
    if (c.replaced_by_rename) std::filesystem::rename(written, folder / "b.jpg");
    ASSERT_EQ(std::filesystem::file_size(folder / "b.jpg"), uintmax_t(before.st_size));

    const ScanRun rescan = scan(here);
    ASSERT_EQ(rescan.reply.action, kSuccess);
    EXPECT_EQ(rescan.progress("analyzing").front(), (ScanProgressDto{"analyzing", 1, 2})) << "a.jpg alone reused";
    const auto second = rescan.summary();
    ASSERT_TRUE(second.has_value());
    for (const GroupDto& group : second->groups) {
      EXPECT_NE(group.kind, "exact_duplicate") << "the changed photo is no copy any more";
    }
    // The unchanged photo is still reused on the next scan, the changed one too now.
    EXPECT_EQ(scan(here).progress("analyzing").front(), (ScanProgressDto{"analyzing", 2, 2}));
  }
}

// The index holds the groups of the photos it holds, not one set more per
// scan: a scan's write replaces the groups its photos left.
TEST_F(ScanApiTest, RescansReplaceTheGroupsRatherThanAddingASetEach) {
  write_jpeg(photos_ / "a.jpg", noise_image(64, 64, PixelLayout::Rgb8, 1));
  std::filesystem::copy_file(photos_ / "a.jpg", photos_ / "a copy.jpg");
  write_jpeg(photos_ / "b.jpg", noise_image(64, 64, PixelLayout::Rgb8, 2));
  std::filesystem::copy_file(photos_ / "b.jpg", photos_ / "b copy.jpg");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("scan " + std::to_string(round + 1));
    const auto summary = scan(roots()).summary();
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->groups.size(), 2u);
    auto store = Store::open(index_path());
    ASSERT_TRUE(store.ok());
    auto ids = Statement::prepare(store->connection(), "SELECT id FROM groups ORDER BY id");
    ASSERT_TRUE(ids.ok());
    std::set<int64_t> stored;
    while (ids->step() == SQLITE_ROW) stored.insert(sqlite3_column_int64(ids->get(), 0));
    EXPECT_EQ(stored, (std::set<int64_t>{summary->groups[0].id, summary->groups[1].id}));
  }
}

// A damaged index is kept aside and the scan starts a fresh one, rather than
// every scan failing until the user finds and deletes the file.
TEST_F(ScanApiTest, AScanOverADamagedIndexStartsAFreshOne) {
  write_jpeg(photos_ / "a.jpg", noise_image(48, 48, PixelLayout::Rgb8, 1));
  std::filesystem::create_directories(library_dir());
  const std::string damaged(8192, '\x5a');
  write_file(index_path(), damaged);
  const ScanRun run = scan(roots());
  ASSERT_EQ(run.reply.action, kSuccess) << (run.reply.action == kFailure ? run.reply.text() : "");
  ASSERT_TRUE(run.summary().has_value());
  EXPECT_EQ(run.summary()->totalPhotos, 1);
  EXPECT_EQ(file_contents(index_path().string() + ".damaged"), damaged);
  EXPECT_EQ(index_rows().size(), 1u);
}

}  // namespace
}  // namespace tovrin::testing
