// The Pictures-folder photo library on a large folder: listing 100,000 photo files in 100
// folders, each a few KiB beginning with an EXIF original date-time, as the channel's
// "queryPhotos" does (walk, one read of each file's first bytes, sort).
//
// Run: build/bench/host_pictures_library_bench
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/pictures_library.h"

namespace tovrin::platform {
namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1'000;

// A JPEG start with an APP1 segment holding DateTimeOriginal, padded to 4 KiB.
QByteArray datedPhoto(int day) {
  QByteArray tiff(
      "II\x2A\x00\x08\x00\x00\x00\x01\x00\x69\x87\x04\x00\x01\x00\x00\x00\x1A\x00\x00\x00\x00\x00\x00\x00"
      "\x01\x00\x03\x90\x02\x00\x14\x00\x00\x00\x2C\x00\x00\x00\x00\x00\x00\x00",
      44);
  tiff.append(QStringLiteral("2020:01:%1 12:00:00").arg(1 + day % 28, 2, 10, QLatin1Char('0')).toLatin1()).append('\0');
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  const int length = int(payload.size()) + 2;
  QByteArray photo("\xFF\xD8\xFF\xE1", 4);
  photo.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
  photo.append(QByteArray(4096 - photo.size(), '\0'));
  return photo;
}

void BM_ListPicturesFolder(benchmark::State& state) {
  QTemporaryDir pictures;
  for (int folder = 0; folder < kFolders; ++folder) {
    const QString path = pictures.filePath(QStringLiteral("Album %1").arg(folder));
    QDir().mkpath(path);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(path).arg(i, 4, 10, QLatin1Char('0')));
      if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the folder");
      file.write(datedPhoto(i));
    }
  }
  const PicturesLibrary library(pictures.path());
  for (auto _ : state) {
    const QList<PhotoAsset> assets = library.fetchAssets();
    if (assets.size() != kFolders * kFilesPerFolder) state.SkipWithError("not every file listed");
    benchmark::DoNotOptimize(assets.size());
  }
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ListPicturesFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tovrin::platform

BENCHMARK_MAIN();
