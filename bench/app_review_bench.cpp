// The review state on large summaries: deriving every tab's sorted, visible lists of a
// 50,000-photo summary in 20,000 groups (aim: under 30 ms), one mark followed by re-reading
// what the screen shows (aim: under 2 ms), and accept all over 10,000 photos stored one by
// one through the built library, reporting its time and the longest stall of the event loop.
//
// Run: build/bench/app_review_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>

#include "bench/library_bench_main.h"
#include "bench/review_bench_summary.h"
#include "screens/review/review_state.h"
#include "shell/real_app_services.h"

namespace tovrin::app {
namespace {

constexpr int kLargePhotos = 50'000;
constexpr int kLargeGroups = 20'000;
constexpr int kAcceptAllPhotos = 10'000;

// A library that stores at once.
class InstantLibrary final : public LibraryClient {
 public:
  std::unique_ptr<ScanEvents> scanLibrary(std::vector<bridge::ScanRootDto>, bridge::ScanOptionsDto) override {
    return nullptr;
  }
  QCoro::Task<> setDecision(std::int64_t, std::optional<std::string>) override { co_return; }
  QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<std::int64_t>, std::vector<bridge::ScanRootDto>,
                                                        bridge::ScanOptionsDto) override {
    co_return bridge::RegroupResultDto{};
  }
  QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(std::string) override { co_return {}; }
  QCoro::Task<int64_t> countKeptPhotos() override { co_return 0; }
  QCoro::Task<int64_t> resetKeptPhotos() override { co_return 0; }
};

// Prompts that accept everywhere and show nothing.
class AcceptingPrompts final : public ReviewPrompts {
 public:
  void showMessage(const QString&, const QString&) override {}
  void showUndoMessage(const QString&, std::function<void()>) override {}
  QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(AcceptAllOffer) override {
    co_return AcceptAllScope::everywhere;
  }
};

template <typename T>
T runToEnd(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}

void BM_ListsOfALargeSummary(benchmark::State& state) {
  const auto summary = std::make_shared<const bridge::ScanSummaryDto>(largeSummary(kLargePhotos, kLargeGroups));
  AppSettings settings;
  std::size_t shown = 0;
  for (auto _ : state) {
    ReviewLists lists(summary, ReviewListSettings::from(settings, true, true));
    for (const ReviewTab& tab : lists.tabs()) shown += tab.amount();
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * kLargePhotos);
}
BENCHMARK(BM_ListsOfALargeSummary)->Unit(benchmark::kMillisecond);

void BM_MarkAndReadTheShownData(benchmark::State& state) {
  AcceptingPrompts prompts;
  RealAppServices services;
  InstantLibrary library;
  const ReviewServices real = ReviewServices::of(services);
  ReviewState review(largeSummary(kLargePhotos, kLargeGroups), AppSettings{}, ReviewScan{},
                     {library, real.settings, real.usage, real.diagnostics, real.clock}, &prompts);
  review.tabs();
  std::int64_t id = 1;
  for (auto _ : state) {
    const bridge::PhotoDto photo = benchPhoto(id, false);
    runToEnd(review.performAction(photo, PhotoAction::delete_));
    id = id % kLargePhotos + 1;
    std::int64_t shown = review.pendingDeleteCount();
    for (const ReviewTab& tab : review.tabs()) shown += tab.labelCount;
    shown += review.decisions().contains(id) ? 1 : 0;
    benchmark::DoNotOptimize(shown);
  }
}
BENCHMARK(BM_MarkAndReadTheShownData)->Unit(benchmark::kMicrosecond);

// Accept all through the built library: each store is one round trip of the bridge.
void BM_AcceptAllThroughTheLibrary(benchmark::State& state) {
  AcceptingPrompts prompts;
  RealAppServices services;
  double longestStallMs = 0;
  for (auto _ : state) {
    ReviewState review(largeSummary(kAcceptAllPhotos, kAcceptAllPhotos * 2 / 5), AppSettings{}, ReviewScan{},
                       ReviewServices::of(services), &prompts);
    // The longest time between two turns of the event loop while accept all runs.
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
      longestStallMs = std::max(longestStallMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
      sinceTurn.restart();
    });
    sinceTurn.start();
    turns.start();
    runToEnd(review.acceptAllSuggestions());
    turns.stop();
    if (review.decisions().size() != kAcceptAllPhotos) std::abort();
  }
  state.counters["longest_stall_ms"] = longestStallMs;
  state.SetItemsProcessed(state.iterations() * kAcceptAllPhotos);
}
BENCHMARK(BM_AcceptAllThroughTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks(argc, argv); }
