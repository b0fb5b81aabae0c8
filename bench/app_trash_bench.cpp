// The trash services on large inputs: the trash button's summary over 10,000 listed entries
// (one file length read per entry on the calling thread, as the UI thread does), the
// maintenance's search for moves cut short among 10,000 entries, and the
// byte comparison of a restored copy with its 512 MiB source (sparse files, so the run
// measures the chunked reading and comparing rather than the disk).
//
// Run: build/bench/app_trash_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "services/trash/interrupted_trash_move.h"
#include "services/trash/restore_to_folder.h"
#include "services/trash/trash_maintenance.h"

namespace tovrin::app {
namespace {

constexpr int kEntries = 10'000;
constexpr qint64 kLargeFileBytes = 512LL * 1024 * 1024;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

// A library whose listing is a fixed list, answered at once.
class ListedLibrary final : public TrashLibrary {
 public:
  explicit ListedLibrary(std::vector<bridge::TrashEntryDto> entries) : entries_(std::move(entries)) {}
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash() override {
    std::vector<bridge::TrashEntryDto> listed = entries_;
    co_return listed;
  }
  QCoro::Task<> removeTrashEntries(std::vector<std::string>) override { co_return; }
  QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(std::string) override {
    co_return bridge::TrashRestoreOutcome::restored;
  }
  QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
      std::vector<std::string> ids) override {
    co_return std::vector<bridge::TrashRestoreEntryOutcomeDto>(
        ids.size(), bridge::TrashRestoreEntryOutcomeDto{bridge::TrashRestoreOutcome::restored, std::nullopt});
  }

 private:
  std::vector<bridge::TrashEntryDto> entries_;
};

// kEntries entries, each with a stored file of 4 KiB in `folder`, their originals gone.
std::vector<bridge::TrashEntryDto> storedEntries(const QTemporaryDir& folder) {
  std::vector<bridge::TrashEntryDto> entries;
  entries.reserve(kEntries);
  const QByteArray photo(4096, 'p');
  for (int i = 0; i < kEntries; ++i) {
    const QString stored = folder.filePath(QStringLiteral("%1").arg(i));
    writeFile(stored, photo);
    entries.push_back({std::to_string(i), "/home/anna/Pictures/IMG_" + std::to_string(i) + ".jpg", stored.toStdString(),
                       1'700'000'000, std::nullopt, false});
  }
  return entries;
}

void BM_LoadTrashSummary(benchmark::State& state) {
  QTemporaryDir folder;
  ListedLibrary library(storedEntries(folder));
  for (auto _ : state) {
    const TrashSummary summary = QCoro::waitFor(loadTrashSummary(library));
    if (summary.count != kEntries) std::abort();
    benchmark::DoNotOptimize(summary);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadTrashSummary)->Unit(benchmark::kMillisecond);

// The maintenance's search for moves cut short, which it runs on a worker: one look at each
// original path, and for the tenth of the entries whose original is in place (a new file of
// the same length with other bytes) a comparison of the two files.
void BM_InterruptedTrashMoveIds(benchmark::State& state) {
  QTemporaryDir folder;
  std::vector<bridge::TrashEntryDto> entries = storedEntries(folder);
  for (int i = 0; i < kEntries; i += 10) {
    const QString original = folder.filePath(QStringLiteral("original%1").arg(i));
    writeFile(original, QByteArray(4096, 'o'));
    entries[static_cast<std::size_t>(i)].originalPath = original.toStdString();
  }
  for (auto _ : state) {
    for (const bridge::TrashEntryDto& entry : entries) {
      if (isInterruptedTrashMove(entry)) std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_InterruptedTrashMoveIds)->Unit(benchmark::kMillisecond);

void BM_SameBytes(benchmark::State& state) {
  QTemporaryDir folder;
  const QString a = folder.filePath(QStringLiteral("a"));
  const QString b = folder.filePath(QStringLiteral("b"));
  for (const QString& path : {a, b}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(kLargeFileBytes)) std::abort();
  }
  for (auto _ : state) {
    if (!sameBytes(a, b)) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * 2 * kLargeFileBytes);
}
BENCHMARK(BM_SameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // the event loop the awaited tasks need
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
