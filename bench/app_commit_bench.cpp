// Committing deletions, offscreen:
//  - the commit screen opened with 20,000 queued photos over fake services: the time from
//    making the screen to the first paint of its rows, wall and UI-thread CPU;
//  - a commit of 5,000 photos through the built library (each mark stored, each file moved
//    into the Trash of a temporary home) while the review shows them in its grid, which
//    shrinks by one photo per commit (grid:1), or with the review's state alone (grid:0):
//    the time per photo, wall and UI-thread CPU, and the longest stall of the UI thread
//    (seen by a 1-ms timer; budget 50 ms), in wall time and in its CPU time, in each fifth of
//    the commit, so from the full grid down to the last few photos, and the 99th percentile
//    of those gaps over the whole commit (wall and UI-thread CPU); and the process's CPU
//    time per photo, which counts the library's worker threads too;
//  - then the undo of that commit (each photo restored from the trash, its mark stored
//    again, and back in the review): the same times per photo and the longest stall.
// Run a release build: build/bench/app_commit_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/screens/review/review_fakes.h"
#include "bench/library_bench_main.h"
#include "bench/review_bench_summary.h"
#include "bench/thread_cpu_time.h"
#include "screens/commit/commit_review_screen.h"
#include "screens/review/review_screen.h"
#include "services/deletion/commit_categories.h"
#include "services/deletion/commit_pipeline.h"
#include "shell/navigator.h"
#include "shell/real_app_services.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_app_services.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

constexpr int kQueuedPhotos = 20'000;
constexpr int kCommittedPhotos = 5'000;
constexpr int kFifths = 5;

// The 99th percentile of `values` (0 for none).
double percentile99(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 99 / 100);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// The review's side of the commit screen, answering at once.
class InstantActions final : public CommitActions {
 public:
  QString categoryLabel(const bridge::PhotoDto& photo) const override {
    static constexpr std::array<CommitCategory, 4> categories{CommitCategory::similarGroup, CommitCategory::screenshots,
                                                              CommitCategory::lowQuality, CommitCategory::none};
    return CommitCategories::label(categories[static_cast<std::size_t>(photo.id % 4)]);
  }
  QCoro::Task<> remove(bridge::PhotoDto) override { co_return; }
  QCoro::Task<CommitResult> commit(std::vector<bridge::PhotoDto>, std::optional<PermanentDeleteConsent>) override {
    co_return CommitResult();
  }
  QCoro::Task<> undo(CommittedBatch) override { co_return; }
  QCoro::Task<> finalize(CommittedBatch) override { co_return; }
};

void BM_CommitScreenFirstPaintOfTwentyThousand(benchmark::State& state) {
  std::vector<bridge::PhotoDto> queue;
  for (std::int64_t id = 1; id <= kQueuedPhotos; ++id) queue.push_back(benchPhoto(id, false));
  double wallMs = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    testing::FakeAppServices services;
    Navigator navigator(new QWidget);
    SnackbarQueue::install(&navigator, services.clockFake);
    navigator.resize(1024, 700);
    navigator.show();
    const bench::StepTimer opened;
    auto* screen = new CommitReviewScreen(services, queue, std::make_shared<InstantActions>(),
                                          std::make_shared<NotShownCommitDialogs>(),
                                          std::make_shared<NotShownAfterCommitPrompts>());
    detach(navigator.push<bool>(screen));
    QCoreApplication::processEvents();
    screen->rows()->viewport()->repaint();
    const bench::Spent spent = opened.spent();
    wallMs = std::max(wallMs, spent.wallMs);
    cpuMs = std::max(cpuMs, spent.cpuMs);
  }
  state.counters["first_paint_wall_ms"] = wallMs;
  state.counters["first_paint_ui_cpu_ms"] = cpuMs;
}
BENCHMARK(BM_CommitScreenFirstPaintOfTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

// `count` small photo files in `folder`, each in the review's summary (marked delete, in
// groups of two or three), and its summary.
bridge::ScanSummaryDto photosOnDisk(const QString& folder, int count) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(QColor(120, 160, 200));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  bridge::ScanSummaryDto summary = largeSummary(count, count * 2 / 5);
  const auto place = [&](std::vector<bridge::PhotoDto>& photos) {
    for (bridge::PhotoDto& photo : photos) {
      const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(photo.id);
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) std::abort();
      photo.path = path.toStdString();
      photo.thumbnailPath.reset();
      photo.userDecision = "delete";
    }
  };
  for (bridge::GroupDto& group : summary.groups) place(group.photos);
  place(summary.screenshots);
  place(summary.ungrouped);
  return summary;
}

// With the argument 1 the review screen shows the photos in its grid, which repaints as it
// shrinks; with 0 only the review's state follows the commit (the library's and the
// pipeline's share of the time).
void BM_CommitFiveThousandThroughTheLibrary(benchmark::State& state) {
  const bool grid = state.range(0) != 0;
  RealAppServices services;
  std::array<double, kFifths> stallMs{};
  std::array<double, kFifths> stallCpuMs{};
  std::vector<double> gapsMs;
  std::vector<double> gapsCpuMs;
  double wallMs = 0;
  double cpuMs = 0;
  double processCpuMs = 0;
  bench::Spent undoSpent;
  double undoProcessCpuMs = 0;
  bench::Spent undoStall;
  for (auto _ : state) {
    QTemporaryDir folder;
    const bridge::ScanSummaryDto summary = photosOnDisk(folder.path(), kCommittedPhotos);
    Navigator navigator(new QWidget);
    SnackbarQueue::install(&navigator, services.clock());
    navigator.resize(1024, 700);
    navigator.show();
    testing::FakeReviewPrompts prompts;
    std::unique_ptr<ReviewState> stateOnly;
    ReviewState* review = nullptr;
    if (grid) {
      auto* screen = new ReviewScreen(services, summary, AppSettings(), ReviewScan{.roots = {folder.path()}});
      detach(navigator.push<bool>(screen));
      review = &screen->state();
    } else {
      stateOnly = std::make_unique<ReviewState>(summary, AppSettings(), ReviewScan{.roots = {folder.path()}},
                                                ReviewServices::of(services), &prompts);
      review = stateOnly.get();
    }
    QCoreApplication::processEvents();
    CommitPipeline pipeline(*review, services, std::make_shared<NotShownCommitDialogs>(), QDateTime());

    // The longest gap between the ticks of a 1-ms timer, by the fifth of the commit it fell
    // in, in wall time and in the UI thread's CPU time (a wall gap that the thread did not
    // spend working is the machine's load).
    bench::StepTimer sinceTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const auto done = static_cast<std::size_t>(review->hiddenIds().size());
      const std::size_t fifth = std::min<std::size_t>(kFifths - 1, done * kFifths / kCommittedPhotos);
      const bench::Spent gap = sinceTick.spent();
      stallMs[fifth] = std::max(stallMs[fifth], gap.wallMs);
      gapsMs.push_back(gap.wallMs);
      gapsCpuMs.push_back(gap.cpuMs);
      stallCpuMs[fifth] = std::max(stallCpuMs[fifth], gap.cpuMs);
      sinceTick.restart();
    });
    // The commit screen hands over the queue it holds: taking it from the review is no part
    // of the commit.
    std::vector<bridge::PhotoDto> queued = review->pendingDeletePhotos();
    sinceTick.restart();
    ticks.start(1);
    const bench::StepTimer committing;
    const qint64 processCpuBefore = bench::processCpuNs();
    const CommitResult result = QCoro::waitFor(pipeline.commit(std::move(queued), std::nullopt));
    const bench::Spent spent = committing.spent();
    processCpuMs = double(bench::processCpuNs() - processCpuBefore) / 1e6;
    wallMs = spent.wallMs;
    cpuMs = spent.cpuMs;
    ticks.stop();
    if (result.committed != kCommittedPhotos) std::abort();

    // The undo, with the longest gap of the same timer over the whole of it.
    QObject::disconnect(&ticks, nullptr, nullptr, nullptr);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const bench::Spent gap = sinceTick.spent();
      undoStall.wallMs = std::max(undoStall.wallMs, gap.wallMs);
      undoStall.cpuMs = std::max(undoStall.cpuMs, gap.cpuMs);
      sinceTick.restart();
    });
    sinceTick.restart();
    ticks.start(1);
    const bench::StepTimer undoing;
    const qint64 undoCpuBefore = bench::processCpuNs();
    QCoro::waitFor(pipeline.undo(result.entries));
    undoSpent = undoing.spent();
    undoProcessCpuMs = double(bench::processCpuNs() - undoCpuBefore) / 1e6;
    ticks.stop();
    if (!review->hiddenIds().isEmpty() || QDir(folder.path()).entryList(QDir::Files).size() != kCommittedPhotos) {
      std::abort();
    }
  }
  state.counters["commit_wall_ms_per_photo"] = wallMs / kCommittedPhotos;
  state.counters["commit_ui_cpu_ms_per_photo"] = cpuMs / kCommittedPhotos;
  state.counters["commit_process_cpu_ms_per_photo"] = processCpuMs / kCommittedPhotos;
  state.counters["undo_wall_ms_per_photo"] = undoSpent.wallMs / kCommittedPhotos;
  state.counters["undo_ui_cpu_ms_per_photo"] = undoSpent.cpuMs / kCommittedPhotos;
  state.counters["undo_process_cpu_ms_per_photo"] = undoProcessCpuMs / kCommittedPhotos;
  state.counters["stall_p99_ms"] = percentile99(gapsMs);
  state.counters["stall_p99_ui_cpu_ms"] = percentile99(gapsCpuMs);
  state.counters["undo_longest_stall_ms"] = undoStall.wallMs;
  state.counters["undo_longest_stall_ui_cpu_ms"] = undoStall.cpuMs;
  for (int fifth = 0; fifth < kFifths; ++fifth) {
    state.counters["longest_stall_ms_fifth_" + std::to_string(fifth + 1)] = stallMs[static_cast<std::size_t>(fifth)];
    state.counters["longest_stall_ui_cpu_ms_fifth_" + std::to_string(fifth + 1)] =
        stallCpuMs[static_cast<std::size_t>(fifth)];
  }
}
BENCHMARK(BM_CommitFiveThousandThroughTheLibrary)
    ->ArgName("grid")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks<QApplication>(argc, argv); }
