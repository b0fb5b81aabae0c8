// The scan summary of a large library: 100,000 photos in 20,000 groups of five (exact, similar
// and burst groups), the screen built (its figures computed) and its first frame rendered at
// 1024 x 700 into a pixmap, as the window shows it after a scan. The budget is 100 ms on the
// CI machine. Also the figures alone. Run a release build: build/bench/app_summary_bench
#include <benchmark/benchmark.h>

#include <QPixmap>

#include "bench/widget_bench_main.h"
#include "screens/scan_summary/scan_summary_screen.h"
#include "screens/scan_summary_follow_up.h"
#include "shell/navigator.h"
#include "shell/real_app_services.h"

namespace {

using namespace tovrin;

constexpr int kGroups = 20000;
constexpr int kMembers = 5;

bridge::ScanSummaryDto largeSummary() {
  bridge::ScanSummaryDto summary;
  summary.groups.reserve(kGroups);
  int64_t id = 1;
  for (int g = 0; g < kGroups; ++g) {
    bridge::GroupDto group;
    group.id = g + 1;
    group.kind = g % 3 == 0 ? "exact_duplicate" : "similar";
    group.isBurst = g % 3 == 2;
    for (int m = 0; m < kMembers; ++m) {
      bridge::PhotoDto photo;
      photo.id = id++;
      photo.path = "/home/alex/Pictures/2024/IMG_" + std::to_string(photo.id) + ".jpg";
      photo.fileSize = 2'000'000 + (photo.id % 997) * 1000;
      photo.isKeeper = m == 0;
      group.photos.push_back(std::move(photo));
    }
    summary.groups.push_back(std::move(group));
  }
  summary.totalPhotos = kGroups * kMembers;
  summary.elapsedSeconds = 412.0;
  return summary;
}

void BM_SummaryFigures(benchmark::State& state) {
  const bridge::ScanSummaryDto summary = largeSummary();
  for (auto _ : state) benchmark::DoNotOptimize(app::computeSummaryFigures(summary, true));
}
BENCHMARK(BM_SummaryFigures)->Unit(benchmark::kMillisecond);

void BM_SummaryFirstFrame(benchmark::State& state) {
  app::RealAppServices services;
  app::ScanSummaryRequest request;
  request.roots = {QStringLiteral("/home/alex/Pictures")};
  request.summary = largeSummary();
  request.settings.splitBurstsTab = true;
  for (auto _ : state) {
    app::Navigator navigator(new QWidget);
    navigator.resize(1024, 700);
    navigator.push<app::ScanSummaryFollowUp>(new app::ScanSummaryScreen(services, request));
    navigator.show();
    const QPixmap frame = navigator.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  }
}
BENCHMARK(BM_SummaryFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tovrin::app::runWidgetBenchmarks(argc, argv); }
