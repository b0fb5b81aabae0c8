// The API calls through the built libtovrin_bridge.so, each test with a data
// folder of its own (XDG_DATA_HOME): a scan of photos the test makes and its
// cancel, the trash and decision calls, a failure inside the library, and
// several calls in flight at once.
#include <gtest/gtest.h>

#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridge_client/api.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib.h"
#include "bridge_client/reply_ports.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;
using bridge::ScanDoneDto;
using bridge::ScanEventDto;
using bridge::ScanProgressDto;

// Runs the event loop until `done` holds; false when it still does not after
// 30 s (a bound for slow machines, not a measure of speed).
template <typename Done>
bool runUntil(Done done) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
  check.start(1);
  if (!done()) loop.exec();
  return done();
}

// A JPEG of pseudo-random noise; the same seed gives the same picture.
void writeNoisePhoto(const fs::path& path, quint32 seed, int width = 96, int height = 64) {
  QImage image(width, height, QImage::Format_RGB888);
  QRandomGenerator random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor::fromRgb(random.generate()));
  }
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG", 90)) << path;
}

bridge::ScanOptionsDto scanOptions() {
  bridge::ScanOptionsDto options;
  options.blurVarianceThreshold = 60.0;
  options.tightVisualThreshold = 0.95;
  options.looseVisualThreshold = 0.7;
  options.moderateVisualThreshold = 0.82;
  options.nearDuplicateVisualThreshold = 0.9;
  options.includeSubfolders = true;
  options.compareAcrossFolders = true;
  options.enableJpeg = true;
  options.keepCountSmall = options.keepCountMedium = options.keepCountLarge = 1;
  return options;
}

// What a scan's listener heard.
struct ScanRun {
  std::vector<ScanEventDto> events;
  bool ended = false;
  std::exception_ptr endError;

  std::vector<std::string> phases() const {
    std::vector<std::string> phases;
    for (const ScanEventDto& event : events) {
      const auto* progress = std::get_if<ScanProgressDto>(&event);
      const std::string phase = progress != nullptr ? progress->phase : "done";
      if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    }
    return phases;
  }
};

// The posts the library made that the user interface refused, by port and action.
std::mutex refusedMutex;
std::vector<std::pair<int64_t, uint8_t>> refusedPosts;

bool countingPost(int64_t port, uint8_t* frame, int32_t length, KernelReleaseFn release) {
  const uint8_t action = length > 0 ? frame[0] : 0xff;  // read while the frame is still ours
  if (ReplyPorts::postMessage(port, frame, length, release)) return true;
  std::lock_guard lock(refusedMutex);
  refusedPosts.emplace_back(port, action);
  return false;
}

class KernelApiRealLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(dataHome_.isValid() && photos_.isValid());
    setenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit().constData(), 1);
  }

  fs::path photos() const { return photos_.path().toStdString(); }
  std::vector<bridge::ScanRootDto> roots() const { return {{photos().string(), false}}; }

  // Scans the photo folder and listens until the stream ends.
  ScanRun scan() {
    ScanRun run;
    const std::unique_ptr<ScanEventStream> stream = scanLibrary(roots(), scanOptions());
    stream->listen([&](const ScanEventDto& event) { run.events.push_back(event); },
                   [&](std::exception_ptr error) {
                     run.ended = true;
                     run.endError = error;
                   });
    EXPECT_TRUE(runUntil([&] { return run.ended; }));
    return run;
  }

  QTemporaryDir dataHome_;
  QTemporaryDir photos_;
};

TEST_F(KernelApiRealLibraryTest, AScanStreamsItsPhasesInOrderThenItsSummaryThenEnds) {
  writeNoisePhoto(photos() / "a.jpg", 1);
  writeNoisePhoto(photos() / "b.jpg", 2);
  fs::copy_file(photos() / "a.jpg", photos() / "a-copy.jpg");
  const ScanRun run = scan();
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.endError, nullptr);
  EXPECT_EQ(run.phases(), (std::vector<std::string>{"scanning", "analyzing", "grouping", "done"}));
  const auto firstAnalyzing = std::find_if(run.events.begin(), run.events.end(), [](const auto& e) {
    const auto* progress = std::get_if<ScanProgressDto>(&e);
    return progress != nullptr && progress->phase == "analyzing";
  });
  ASSERT_NE(firstAnalyzing, run.events.end());
  EXPECT_EQ(std::get<ScanProgressDto>(*firstAnalyzing), (ScanProgressDto{"analyzing", 0, 3}));
  const bridge::ScanSummaryDto& summary = std::get<ScanDoneDto>(run.events.back()).summary;
  EXPECT_EQ(summary.totalPhotos, 3);
  ASSERT_EQ(summary.groups.size(), 1u);
  EXPECT_EQ(summary.groups[0].kind, "exact_duplicate");
}

TEST_F(KernelApiRealLibraryTest, CancellingAfterTheFirstAnalyzingEventStopsTheScan) {
  // One analysis thread and many photos: the scan is still analysing when the
  // user interface has cancelled.
  setenv("TOVRIN_MAX_DECODE_THREADS", "1", 1);
  for (quint32 i = 0; i < 40; ++i) {
    writeNoisePhoto(photos() / ("p" + std::to_string(i) + ".jpg"), i + 1, 192, 144);
  }
  KernelLibWire& wire = *KernelLib::instance().state().wire;
  wire.storePostMessage(&countingPost);

  std::vector<ScanEventDto> heard;
  std::unique_ptr<ScanEventStream> stream = scanLibrary(roots(), scanOptions());
  const int64_t eventsPort = stream->port();
  stream->listen(
      [&](const ScanEventDto& event) {
        heard.push_back(event);
        const auto* progress = std::get_if<ScanProgressDto>(&event);
        if (progress != nullptr && progress->phase == "analyzing") stream->cancel();
      },
      [&](std::exception_ptr) { ADD_FAILURE() << "the stream ended after the cancel"; });
  // The scan is over once its refused close frame came.
  const bool closeRefused = runUntil([&] {
    std::lock_guard lock(refusedMutex);
    return std::find(refusedPosts.begin(), refusedPosts.end(), std::pair<int64_t, uint8_t>{eventsPort, 2}) !=
           refusedPosts.end();
  });
  wire.storePostMessage(&ReplyPorts::postMessage);
  unsetenv("TOVRIN_MAX_DECODE_THREADS");
  ASSERT_TRUE(closeRefused);
  testing::processPostedEvents();

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(std::get<ScanProgressDto>(heard[0]).phase, "scanning");
  EXPECT_EQ(std::get<ScanProgressDto>(heard[1]), (ScanProgressDto{"analyzing", 0, 40}));
  // Nothing of the scan reached the index: no stored photo to regroup.
  std::vector<int64_t> ids;
  for (int64_t id = 1; id <= 100; ++id) ids.push_back(id);
  const bridge::RegroupResultDto stored = testing::awaitTask(reclusterPhotos(ids, roots(), scanOptions()));
  EXPECT_TRUE(stored.groups.empty() && stored.ungrouped.empty() && stored.screenshots.empty() &&
              stored.unusable.empty());
}

TEST_F(KernelApiRealLibraryTest, TrashAndDecisionCallsGiveTheLibrarysResults) {
  EXPECT_TRUE(testing::awaitTask(listTrash()).empty());
  EXPECT_EQ(testing::awaitTask(restoreFromTrash("no-such-entry")), bridge::TrashRestoreOutcome::restored);
  try {
    testing::awaitTask(trashPhoto((photos() / "missing.jpg").string(), false, false));
    FAIL() << "trashed a missing file";
  } catch (const KernelLibDeclaredError& error) {
    EXPECT_STREQ(error.what(), "No such file or directory (os error 2)");
  }

  writeNoisePhoto(photos() / "a.jpg", 7);
  const ScanRun run = scan();
  ASSERT_FALSE(run.events.empty());
  const bridge::ScanSummaryDto& summary = std::get<ScanDoneDto>(run.events.back()).summary;
  ASSERT_EQ(summary.ungrouped.size(), 1u);
  testing::awaitTask(setDecision(summary.ungrouped[0].id, "keep"));
  EXPECT_EQ(testing::awaitTask(countKeptPhotos()), 1);
  EXPECT_EQ(testing::awaitTask(resetKeptPhotos()), 1);
  EXPECT_EQ(testing::awaitTask(countKeptPhotos()), 0);
}

TEST_F(KernelApiRealLibraryTest, AnIndexThatCannotBeOpenedIsAPanicWithTheLibrarysMessage) {
  fs::create_directories(fs::path(dataHome_.path().toStdString()) / "tovrin/Tovrin/index.db");
  try {
    testing::awaitTask(countKeptPhotos());
    FAIL() << "counted without an index";
  } catch (const KernelLibPanicException& error) {
    EXPECT_NE(error.message().find("failed to open index database"), std::string::npos) << error.message();
  }
}

TEST_F(KernelApiRealLibraryTest, CallsInFlightTogetherEachCompleteWithTheirOwnResult) {
  QCoro::Task<int64_t> kept = countKeptPhotos();
  QCoro::Task<std::vector<bridge::TrashEntryDto>> trash = listTrash();
  QCoro::Task<bridge::TrashRestoreOutcome> restored = restoreFromTrash("unknown");
  // Awaited in the reverse order of the calls.
  EXPECT_EQ(testing::awaitTask(std::move(restored)), bridge::TrashRestoreOutcome::restored);
  EXPECT_TRUE(testing::awaitTask(std::move(trash)).empty());
  EXPECT_EQ(testing::awaitTask(std::move(kept)), 0);
}

}  // namespace
}  // namespace tovrin::app
