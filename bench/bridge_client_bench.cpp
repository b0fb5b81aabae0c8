// The bridge client's replies as the user interface receives them: a call's
// reply frame of 1,000, 10,000 and 100,000 records (a trash listing, also of 10
// and 100 entries, and a regrouping) and the done event of a scan of as many photos, each posted to its
// port and awaited until the decoded value is in hand; then 10,000 setDecision
// calls through the built library, each awaited before the next.
//
// The large-reply benchmarks report, per reply, the wall time from the post to the
// value in hand ("wall_ms") and the CPU time the user-interface thread spent on it
// ("ui_cpu_ms", CLOCK_THREAD_CPUTIME_ID): the time the user interface could not
// answer input. A call's reply also reports the CPU time of freeing the value
// afterwards ("ui_free_ms"), which falls to whoever holds it last; the scan's
// stream has its done event freed on a worker once the listener had it.
//
// Needs the application library (libApp.so); the bridge library is found as
// the application finds it (build/lib/tovrin, linked by the build).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/library_bench_main.h"
#include "bench/thread_cpu_time.h"
#include "bridge/record_codec.h"
#include "bridge/records.h"
#include "bridge_client/api.h"
#include "bridge_client/awaited_reply.h"
#include "bridge_client/reply_ports.h"
#include "bridge_client/scan_event_stream.h"

namespace tovrin::app {
namespace {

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

// `photos` photos in groups of 2 to 10.
std::vector<bridge::GroupDto> benchGroups(int64_t photos) {
  std::vector<bridge::GroupDto> groups;
  int64_t id = 1;
  for (int size = 2; id <= photos; size = size == 10 ? 2 : size + 1) {
    bridge::GroupDto group;
    group.id = id;
    group.kind = "similar";
    group.similarity = 0.93;
    for (int i = 0; i < size && id <= photos; ++i) group.photos.push_back(benchPhoto(id++));
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<bridge::TrashEntryDto> benchTrash(int64_t entries) {
  std::vector<bridge::TrashEntryDto> trash;
  for (int64_t i = 0; i < entries; ++i) {
    bridge::TrashEntryDto entry;
    entry.id = "6f1c2a9e-4b7d-4e21-9a3c-" + std::to_string(100'000'000'000 + i);
    entry.originalPath = "/home/user/Pictures/2024/holiday/IMG_" + std::to_string(10'000 + i) + ".jpg";
    entry.trashedPath = "/home/user/.local/share/tovrin/Tovrin/trash/files/" + entry.id + ".jpg";
    entry.trashedAtUnix = 1'700'000'000 + i;
    entry.thumbnailPath = "/home/user/.local/share/tovrin/Tovrin/trash/thumbnails/" + entry.id + ".jpg";
    trash.push_back(std::move(entry));
  }
  return trash;
}

// A success frame carrying `value`, as the library posts it.
template <typename T>
std::vector<uint8_t> successFrame(const T& value) {
  bridge::RecordWriter out;
  out.put_u8(0);
  bridge::RecordCodec::encode(out, value);
  const bridge::OwnedBytes bytes = out.take();
  return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

void releaseCopy(uint8_t* bytes, int32_t) { std::free(bytes); }

// Posts a copy of `frame` to `port`, as a library thread would.
void postCopy(int64_t port, const std::vector<uint8_t>& frame) {
  auto* copy = static_cast<uint8_t*>(std::malloc(frame.size()));
  std::memcpy(copy, frame.data(), frame.size());
  ReplyPorts::instance().post(port, copy, static_cast<int32_t>(frame.size()), &releaseCopy);
}

void runEventsUntil(const bool& done) {
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Adds one reply's times to the averaged counters.
void count(benchmark::State& state, const bench::Spent& spent, size_t frameBytes) {
  state.counters["wall_ms"] =
      benchmark::Counter(state.counters["wall_ms"] + spent.wallMs, benchmark::Counter::kAvgIterations);
  state.counters["ui_cpu_ms"] =
      benchmark::Counter(state.counters["ui_cpu_ms"] + spent.cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["frame_MiB"] = static_cast<double>(frameBytes) / (1 << 20);
}

size_t resultSize(const bridge::RegroupResultDto& result) { return result.groups.size(); }
size_t resultSize(const std::vector<bridge::TrashEntryDto>& result) { return result.size(); }

// One call's reply of `value`'s frame, posted and awaited until decoded.
template <typename T>
void awaitReplies(benchmark::State& state, const T& value) {
  const std::vector<uint8_t> frame = successFrame(value);
  for (auto _ : state) {
    PendingReply reply;
    const int64_t port = reply.port();
    bool done = false;
    T inHand;
    auto receiving = [&]() -> QCoro::Task<void> {
      QCoro::Task<T> decoding = awaitedReply<T>(std::move(reply), DeclaredError::none);
      inHand = co_await decoding;
      done = true;
    };
    QCoro::Task<void> waiting = receiving();
    const bench::StepTimer timer;
    postCopy(port, frame);
    runEventsUntil(done);
    count(state, timer.spent(), frame.size());
    if (resultSize(inHand) != resultSize(value)) state.SkipWithError("the reply decoded to another value");
    // Freeing the value is the receiver's, whenever it lets go of it: counted apart.
    const bench::Spent freeing = bench::measure([&] { const T gone = std::move(inHand); });
    state.counters["ui_free_ms"] =
        benchmark::Counter(state.counters["ui_free_ms"] + freeing.cpuMs, benchmark::Counter::kAvgIterations);
  }
}

void BM_TrashListingReply(benchmark::State& state) { awaitReplies(state, benchTrash(state.range(0))); }
// Also a few entries, to see what a reply costs that is decoded where it arrives.
BENCHMARK(BM_TrashListingReply)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_RegroupReply(benchmark::State& state) {
  bridge::RegroupResultDto result;
  result.groups = benchGroups(state.range(0));
  awaitReplies(state, result);
}
BENCHMARK(BM_RegroupReply)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The done event of a scan of that many photos, received by the scan's event stream.
void BM_ScanDoneEvent(benchmark::State& state) {
  bridge::ScanDoneDto done;
  done.summary.groups = benchGroups(state.range(0));
  done.summary.totalPhotos = state.range(0);
  const std::vector<uint8_t> frame = successFrame(bridge::ScanEventDto(std::move(done)));
  for (auto _ : state) {
    ScanEventStream stream;
    bool ended = false;
    stream.listen([&](const bridge::ScanEventDto& event) { ended = event.index() == 1; }, {});
    const bench::StepTimer timer;
    postCopy(stream.port(), frame);
    runEventsUntil(ended);
    count(state, timer.spent(), frame.size());
  }
}
BENCHMARK(BM_ScanDoneEvent)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
    runEventsUntil(finished);
  }
  state.SetItemsProcessed(state.iterations() * kDecisionCalls);
}
BENCHMARK(BM_SetDecisionRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks(argc, argv); }
