// Feeds arbitrary bytes as the simulated photo library's library.json, then lists every
// asset it reads as the host's photo-library channel does: the resource standing for the
// asset and its listing item. Ids the reader accepts are valid, and every listing item
// carries the asset's id.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "host/photo_listing.h"
#include "platform/simulated_photo_library.h"

namespace {

// The reader warns of every asset it skips; thousands of inputs a second would drown the
// fuzzer's own output.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(dropMessage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
  const QList<platform::PhotoAsset> assets =
      platform::SimulatedPhotoLibrary::parseAssets(bytes, QStringLiteral("/library"));
  for (const platform::PhotoAsset& asset : assets) {
    if (asset.id.isEmpty() || asset.id.contains(QLatin1Char('_'))) __builtin_trap();
    const auto resource = host::originalResource(asset);
    if (!resource) continue;
    const QVariantMap item = host::listingItem(asset, *resource, now);
    if (item.value(QStringLiteral("id")).toString() != asset.id) __builtin_trap();
  }
  return 0;
}
