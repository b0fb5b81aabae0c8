// The photo-library channel on a large simulated library: listing 50,000 assets (with
// library.json read and parsed, and again from memory), and exporting 1,000 assets of
// 64 KiB each (written, and again when every destination already holds its file).
//
// Run: build/bench/host_photo_library_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantList>
#include <future>

#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/simulated_photo_library.h"

namespace tovrin::host {
namespace {

namespace names = platform::channels::photo_library;

constexpr int kListedAssets = 50'000;
constexpr int kExportedAssets = 1'000;
// Used as the stored size, the expected size and the size of the written data, so all three agree
// at 65,536 bytes.
constexpr qsizetype kPhotoBytes = 64 * 1024;

// A library folder with `count` assets, each with an edit and the photo; with `files`,
// each photo's file is written too.
class LibraryFolder {
 public:
  // Lays out the folder as library.json describes it, one pass per asset. Without `files` the
  // listed photos do not exist on disk, which is enough for listing but not for exporting.
  LibraryFolder(int count, bool files) {
    QJsonArray assets;
    const QByteArray photo(kPhotoBytes, 'p');
    // QFile does not create parent folders, so this must exist before the first photo is written.
    QDir().mkpath(folder_.filePath("originals"));
    for (int i = 0; i < count; ++i) {
      const QString name = QStringLiteral("IMG_%1").arg(i, 5, 10, QLatin1Char('0'));
      const QString file = QStringLiteral("originals/%1.JPG").arg(name);
      // Capture times lie 60.5 seconds apart, so odd assets get a fractional second: asset 1 is
      // created at 1,600,000,060.5 and modified 100 seconds later.
      assets.append(QJsonObject{
          {"id", QStringLiteral("%1/L0/001").arg(i)},
          {"created", 1'600'000'000.0 + i * 60.5},
          {"modified", 1'600'000'100.0 + i * 60.5},
          {"resources", QJsonArray{QJsonObject{{"type", 5}, {"file", "edits/" + name + ".JPG"}, {"uti", "public.jpeg"}},
                                   QJsonObject{{"type", 1},
                                               {"file", file},
                                               {"uti", "public.jpeg"},
                                               {"filename", name + ".JPG"},
                                               {"size", kPhotoBytes},
                                               {"local", true}}}},
      });
      if (files) write(folder_.filePath(file), photo);
    }
    write(folder_.filePath("library.json"), QJsonDocument(QJsonObject{{"assets", assets}}).toJson());
  }

  QString path() const { return folder_.path(); }

 private:
  // Aborts in every build type, since a partly written library would give timings of something
  // else.
  static void write(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) std::abort();
  }

  QTemporaryDir folder_;
};

// Calls `method` on `channel` and waits for its answer, which comes from a worker thread.
QVariant callAndWait(PhotoLibraryChannel& channel, const char* method, const QVariant& arguments = {}) {
  // Blocks the calling thread without running an event loop. The reply has to come exactly once: a
  // second set_value would throw, and without one get() would wait forever.
  std::promise<QVariant> answer;
  channel.handle({QString::fromLatin1(method), arguments},
                 platform::MethodReply([&answer](platform::MethodResult result) { answer.set_value(result.value); }));
  return answer.get_future().get();
}

void listing(benchmark::State& state, bool parsed) {
  // Static, so the 50,000 entries are written once per process and shared by both listing
  // benchmarks, however often each is called.
  static const LibraryFolder library(kListedAssets, false);
  auto channel =
      std::make_unique<PhotoLibraryChannel>(std::make_shared<platform::SimulatedPhotoLibrary>(library.path()));
  // Reads the library once before the timed loop, so the iterations measure only answers from
  // memory.
  if (!parsed) callAndWait(*channel, names::kQueryPhotos);
  for (auto _ : state) {
    if (parsed) {
      state.PauseTiming();
      // A new channel over a new library object starts with nothing read. Building it and
      // destroying the previous one stay outside the timing.
      channel =
          std::make_unique<PhotoLibraryChannel>(std::make_shared<platform::SimulatedPhotoLibrary>(library.path()));
      state.ResumeTiming();
    }
    const QVariant items = callAndWait(*channel, names::kQueryPhotos);
    if (items.toList().size() != kListedAssets) state.SkipWithError("not every asset was listed");
  }
  state.SetItemsProcessed(state.iterations() * kListedAssets);
}

void BM_ListingReadsTheLibrary(benchmark::State& state) { listing(state, true); }
void BM_ListingFromMemory(benchmark::State& state) { listing(state, false); }

void exporting(benchmark::State& state, bool present) {
  static const LibraryFolder library(kExportedAssets, true);
  PhotoLibraryChannel channel(std::make_shared<platform::SimulatedPhotoLibrary>(library.path()));
  QTemporaryDir exports;
  QVariantList items;
  for (int i = 0; i < kExportedAssets; ++i) {
    // The id has to match the form LibraryFolder writes, such as 12/L0/001 for asset 12.
    items.append(QVariantMap{{"id", QStringLiteral("%1/L0/001").arg(i)},
                             {"destPath", exports.filePath(QStringLiteral("%1.jpg").arg(i))},
                             {"expectedSize", kPhotoBytes}});
  }
  const QVariantMap arguments{{"items", items}};
  // Fills the destinations before timing, so each timed call finds them present.
  if (present) callAndWait(channel, names::kCopyBatch, arguments);
  for (auto _ : state) {
    if (!present) {
      state.PauseTiming();
      // Removes the export folder itself along with its files, hence the mkpath after it.
      QDir(exports.path()).removeRecursively();
      QDir().mkpath(exports.path());
      state.ResumeTiming();
    }
    const QVariantMap result = callAndWait(channel, names::kCopyBatch, arguments).toMap();
    if (result.value("succeeded").toList().size() != kExportedAssets)
      state.SkipWithError("not every asset was exported");
  }
  state.SetItemsProcessed(state.iterations() * kExportedAssets);
  // Files already there count as no bytes; otherwise 3 iterations, for example, give 3 x 1,000 x
  // 65,536 = 196,608,000 bytes.
  state.SetBytesProcessed(present ? 0 : state.iterations() * kExportedAssets * kPhotoBytes);
}

void BM_ExportWritesEveryFile(benchmark::State& state) { exporting(state, false); }
void BM_ExportOfFilesAlreadyThere(benchmark::State& state) { exporting(state, true); }

// Real time is needed because the measuring thread sleeps in get() while a worker does the job;
// its own CPU time would miss that work.
BENCHMARK(BM_ListingReadsTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListingFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportWritesEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportOfFilesAlreadyThere)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tovrin::host

BENCHMARK_MAIN();
