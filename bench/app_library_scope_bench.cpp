// The scope step of a large photo library: 100,000 listed photos over 25 years (one in ten
// only in the cloud, one in a hundred without a date) turned into the listing the flow builds,
// then the scope screen and the year list built with every count and their first frames
// rendered at 1024 x 700, as the window shows them. The budget is 300 ms on the CI machine for
// the listing and both screens. Wall time and the UI thread's CPU time ("uiCpuMs") are reported,
// as the machine may be loaded. Run a release build: build/bench/app_library_scope_bench
#include <benchmark/benchmark.h>
#include <time.h>

#include <QPixmap>

#include "bench/widget_bench_main.h"
#include "services/photos/library_listing.h"
#include "services/photos/macos_photo.h"
#include "shell/navigator.h"
#include "widgets/scan_scope_widgets/pick_year_screen.h"
#include "widgets/scan_scope_widgets/scan_scope_screen.h"
#include "widgets/scan_scope_widgets/scope_counts.h"

namespace {

using namespace tovrin;

constexpr int kPhotos = 100'000;
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'781'510'400);

QList<app::MacosPhoto> hostListing() {
  QList<app::MacosPhoto> listed;
  listed.reserve(kPhotos);
  const qint64 span = 25LL * 365 * 86'400;
  for (int i = 0; i < kPhotos; ++i) {
    app::MacosPhoto photo;
    photo.id = QStringLiteral("A%1/L0/001").arg(i);
    photo.filename = QStringLiteral("IMG_%1.HEIC").arg(i);
    photo.size = 1'500'000 + (i % 997) * 1000;
    if (i % 100 != 0) photo.created = kNow.toSecsSinceEpoch() - (qint64(i) * 7919) % span;
    photo.local = i % 10 != 0;
    listed.append(photo);
  }
  return listed;
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void BM_ScopeStepOfALargeLibrary(benchmark::State& state) {
  const QList<app::MacosPhoto> listed = hostListing();
  double cpu = 0;
  for (auto _ : state) {
    const double start = threadCpuMs();
    QList<app::ListedPhoto> photos;
    photos.reserve(listed.size());
    for (const app::MacosPhoto& photo : listed) photos.append(photo.toListed());
    const app::LibraryListing listing(std::move(photos), kNow);

    app::Navigator navigator(new QWidget);
    navigator.resize(1024, 700);
    navigator.push<app::ScanScopeChoice>(new app::ScanScopeScreen(listing, app::ScanDates()));
    navigator.show();
    benchmark::DoNotOptimize(navigator.grab().cacheKey());
    navigator.push<int>(new app::PickYearScreen(listing, std::nullopt));
    benchmark::DoNotOptimize(navigator.grab().cacheKey());
    cpu += threadCpuMs() - start;
  }
  state.counters["uiCpuMs"] = benchmark::Counter(cpu / double(state.iterations()));
}
BENCHMARK(BM_ScopeStepOfALargeLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts: the listing built from the host's photos, and the counts of every scope.
void BM_ListingBuilt(benchmark::State& state) {
  const QList<app::MacosPhoto> listed = hostListing();
  for (auto _ : state) {
    QList<app::ListedPhoto> photos;
    photos.reserve(listed.size());
    for (const app::MacosPhoto& photo : listed) photos.append(photo.toListed());
    benchmark::DoNotOptimize(photos.data());
  }
}
BENCHMARK(BM_ListingBuilt)->Unit(benchmark::kMillisecond);

void BM_ScopeCounts(benchmark::State& state) {
  QList<app::ListedPhoto> photos;
  for (const app::MacosPhoto& photo : hostListing()) photos.append(photo.toListed());
  const app::LibraryListing listing(std::move(photos), kNow);
  for (auto _ : state) {
    const app::ScopeCounts counts(listing);
    benchmark::DoNotOptimize(counts.years().size());
    benchmark::DoNotOptimize(listing.cloudCount());
  }
}
BENCHMARK(BM_ScopeCounts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tovrin::app::runWidgetBenchmarks(argc, argv); }
