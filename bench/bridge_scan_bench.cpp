// Time of a scan through the bridge's C entries, as the user interface runs
// it: a full scan of a fresh index, and a rescan of the unchanged folder
// (every photo reused from the index).
//
// Loads $TOVRIN_TEST_BUILD_DIR/kernel/libtovrin_bridge.so, else the library
// of the build folder this program sits in (build the tovrin_bridge target
// first). TOVRIN_BENCH_PHOTOS sets the corpus size (default 200).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "../tests/support/bridge_host.h"
#include "../tests/support/bridge_photo_files.h"
#include "../tests/support/scan_fingerprint.h"
#include "../tests/support/temp_dir.h"
#include "../tests/support/test_images.h"
#include "bridge/records.h"

namespace tovrin::testing {
namespace {

constexpr uint8_t kStreamClosed = 2;
constexpr uint8_t kSuccess = 0;

size_t corpus_size() {
  const char* text = std::getenv("TOVRIN_BENCH_PHOTOS");
  return text != nullptr ? std::stoul(text) : 200;
}

// The photo folder, written once per process: distinct 640x480 JPEG photos.
const std::filesystem::path& corpus() {
  static TempDir* const folder = [] {
    auto* dir = new TempDir();
    for (size_t i = 0; i < corpus_size(); ++i) {
      write_jpeg(*dir / ("IMG_" + std::to_string(1000 + i) + ".jpg"),
                 noise_image(640, 480, PixelLayout::Rgb8, static_cast<uint32_t>(i + 1)));
    }
    return dir;
  }();
  return folder->path();
}

// Runs one scan through the entries and waits for the stream's end and the reply.
void scan_once(BridgeHost& host) {
  const int64_t events = host.open_port();
  const int64_t reply_port = host.open_port();
  const std::vector<bridge::ScanRootDto> roots{{corpus().string(), false}};
  host.dispatch(bridge::FunctionNumber::scanLibrary, reply_port,
                encode_arguments(roots, full_scan_options(), std::to_string(events)));
  while (auto frame = host.next_frame(events)) {
    if (frame->action == kStreamClosed) break;
  }
  const auto reply = host.next_frame(reply_port);
  if (!reply || reply->action != kSuccess) throw std::runtime_error("the scan failed");
  host.close_port(events);
  host.close_port(reply_port);
}

// A data root of its own for the library's index and thumbnails.
std::unique_ptr<TempDir> fresh_data_home() {
  auto home = std::make_unique<TempDir>();
  setenv("XDG_DATA_HOME", home->path().c_str(), 1);
  return home;
}

void BM_FullScan(benchmark::State& state) {
  BridgeHost& host = BridgeHost::instance();
  corpus();
  for (auto _ : state) {
    state.PauseTiming();
    auto home = fresh_data_home();
    state.ResumeTiming();
    scan_once(host);
    state.PauseTiming();
    home.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corpus_size()));
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rescan(benchmark::State& state) {
  BridgeHost& host = BridgeHost::instance();
  auto home = fresh_data_home();
  scan_once(host);
  for (auto _ : state) scan_once(host);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(corpus_size()));
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond)->UseRealTime();

// Points the host at the build folder this program was built in.
void locate_library() {
  if (std::getenv("TOVRIN_TEST_BUILD_DIR") != nullptr) return;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  setenv("TOVRIN_TEST_BUILD_DIR", program.parent_path().parent_path().c_str(), 1);
}

}  // namespace
}  // namespace tovrin::testing

int main(int argc, char** argv) {
  tovrin::testing::locate_library();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
