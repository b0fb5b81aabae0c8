// The bridge client on the user-interface thread: decoding the done event of a
// scan of 50,000 photos (groups of 2 to 10) as the scan's event stream
// receives it, and 10,000 setDecision calls through the built library, each
// awaited before the next.
//
// Needs the application library (libApp.so); the bridge library is found as
// the application finds it (build/lib, linked by the build).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/library_bench_main.h"
#include "bridge/record_codec.h"
#include "bridge/records.h"
#include "kernel/api.h"
#include "kernel/reply_ports.h"
#include "kernel/scan_event_stream.h"

namespace tovrin::app {
namespace {

constexpr int kSummaryPhotos = 50'000;
constexpr int kDecisionCalls = 10'000;

bridge::PhotoDto benchPhoto(int64_t id) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = "/home/user/Pictures/2024/holiday/IMG_" + std::to_string(10'000 + id) + ".jpg";
  photo.fileSize = 3'000'000 + id;
  photo.blurVariance = 120.5;
  photo.keeperScore = 0.75;
  photo.timestampUnix = 1'700'000'000 + id;
  photo.thumbnailPath = "/home/user/.local/share/tovrin/Tovrin/thumbnails/" + std::to_string(id) + ".jpg";
  return photo;
}

// The done event's frame, as the library posts it.
std::vector<uint8_t> summaryFrame() {
  bridge::ScanDoneDto done;
  bridge::ScanSummaryDto& summary = done.summary;
  int64_t id = 1;
  for (int size = 2; id <= kSummaryPhotos; size = size == 10 ? 2 : size + 1) {
    bridge::GroupDto group;
    group.id = id;
    group.kind = "similar";
    group.similarity = 0.93;
    for (int i = 0; i < size && id <= kSummaryPhotos; ++i) group.photos.push_back(benchPhoto(id++));
    summary.groups.push_back(std::move(group));
  }
  summary.totalPhotos = kSummaryPhotos;
  bridge::RecordWriter out;
  out.put_u8(0);
  bridge::RecordCodec::encode(out, bridge::ScanEventDto(std::move(done)));
  const bridge::OwnedBytes bytes = out.take();
  return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

void releaseCopy(uint8_t* bytes, int32_t) { std::free(bytes); }

void BM_DecodeScanSummaryOnTheUserInterfaceThread(benchmark::State& state) {
  const std::vector<uint8_t> frame = summaryFrame();
  for (auto _ : state) {
    ScanEventStream stream;
    bool done = false;
    stream.listen([&](const bridge::ScanEventDto& event) { done = event.index() == 1; }, {});
    auto* copy = static_cast<uint8_t*>(std::malloc(frame.size()));
    std::memcpy(copy, frame.data(), frame.size());
    ReplyPorts::instance().post(stream.port(), copy, static_cast<int32_t>(frame.size()), &releaseCopy);
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_DecodeScanSummaryOnTheUserInterfaceThread)->Unit(benchmark::kMillisecond);

QCoro::Task<void> setDecisions(int count, bool& finished) {
  for (int i = 0; i < count; ++i) {
    QCoro::Task<void> call = setDecision(1, i % 2 == 0 ? std::optional<std::string>("keep") : std::nullopt);
    co_await call;
  }
  finished = true;
}

void BM_SetDecisionRoundTrips(benchmark::State& state) {
  for (auto _ : state) {
    bool finished = false;
    QCoro::Task<void> calls = setDecisions(kDecisionCalls, finished);
    while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  state.SetItemsProcessed(state.iterations() * kDecisionCalls);
}
BENCHMARK(BM_SetDecisionRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks(argc, argv); }
