// Numbers of library.json that no date or type can hold: the simulated library treats
// such a field as missing, and the listing item falls back as it does for a missing one.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <limits>
#include <optional>

#include "host/photo_listing.h"
#include "platform/simulated_photo_library.h"

namespace tovrin::host {
namespace {

using platform::PhotoAsset;
using platform::SimulatedPhotoLibrary;

constexpr qint64 kNowSeconds = 1'750'000'000;

// The one asset of a library whose library.json holds only `asset` (a JSON object's text).
PhotoAsset onlyAsset(const QByteArray& asset) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QString::fromLatin1(SimulatedPhotoLibrary::kLibraryFile)));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"assets":[)" + asset + "]}");
  file.close();
  const QList<PhotoAsset> assets = SimulatedPhotoLibrary(folder.path()).fetchAssets();
  EXPECT_EQ(assets.size(), 1);
  return assets.value(0);
}

// An asset "A1" with these fields (JSON text) and one photo resource.
PhotoAsset onlyAssetWith(const QByteArray& fields) {
  return onlyAsset(R"({"id":"A1",)" + fields + R"(,"resources":[{"type":1,"file":"a.jpg"}]})");
}

struct DateCase {
  const char* name;
  QByteArray fields;
  qint64 listedModified;
  std::optional<qint64> listedCreated;
};

TEST(PhotoListingDates, NumbersOutOfRangeCountAsMissing) {
  const DateCase cases[] = {
      {"both in range", R"("created":1700000000.9,"modified":1700000100.5)", 1700000100, 1700000000},
      {"modified 1e300", R"("created":1700000000,"modified":1e300)", 1700000000, 1700000000},
      {"modified -1e300", R"("created":1700000000,"modified":-1e300)", 1700000000, 1700000000},
      {"created 1e300", R"("created":1e300,"modified":1700000100)", 1700000100, std::nullopt},
      {"both 1e300", R"("created":1e300,"modified":1e300)", kNowSeconds, std::nullopt},
      {"just past the range", R"("created":1700000000,"modified":9.1e12)", 1700000000, 1700000000},
      {"at the edge of the range", R"("modified":-9e12)", -9'000'000'000'000, std::nullopt},
  };
  for (const DateCase& c : cases) {
    const PhotoAsset asset = onlyAssetWith(c.fields);
    const QVariantMap item =
        listingItem(asset, asset.resources.value(0), QDateTime::fromSecsSinceEpoch(kNowSeconds, Qt::UTC));
    EXPECT_EQ(item.value(QStringLiteral("modified")).toLongLong(), c.listedModified) << c.name;
    const QVariant created = item.value(QStringLiteral("created"));
    EXPECT_EQ(created.isValid() ? std::optional(created.toLongLong()) : std::nullopt, c.listedCreated) << c.name;
  }
}

// The listing rules hold for an asset from any source, not only from library.json.
TEST(PhotoListingDates, ListingItemRefusesDatesOutOfRange) {
  PhotoAsset asset;
  asset.id = QStringLiteral("A1");
  asset.created = 1e300;
  asset.modified = std::numeric_limits<double>::infinity();
  const QVariantMap item = listingItem(asset, {}, QDateTime::fromSecsSinceEpoch(kNowSeconds, Qt::UTC));
  EXPECT_EQ(item.value(QStringLiteral("modified")).toLongLong(), kNowSeconds);
  EXPECT_FALSE(item.contains(QStringLiteral("created")));
}

TEST(PhotoListingDates, ResourceTypeBeyondAnIntIsAnotherKind) {
  const struct {
    const char* type;
    int parsed;
  } cases[] = {{"1", 1}, {"5", 5}, {"4294967297", 0}, {"-4294967295", 0}, {"1e300", 0}};
  for (const auto& c : cases) {
    const PhotoAsset asset = onlyAsset(QByteArray(R"({"id":"A1","resources":[{"type":)") + c.type + "}]}");
    ASSERT_EQ(asset.resources.size(), 1) << c.type;
    EXPECT_EQ(asset.resources[0].type, c.parsed) << c.type;
  }
}

}  // namespace
}  // namespace tovrin::host
