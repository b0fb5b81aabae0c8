#include "host/photo_listing.h"

#include <algorithm>

namespace tovrin::host {

using platform::PhotoAsset;
using platform::PhotoResource;

std::optional<PhotoResource> originalResource(const PhotoAsset& asset) {
  for (const int type : {platform::kPhotoResourceType, platform::kFullSizePhotoResourceType}) {
    const auto found = std::find_if(asset.resources.cbegin(), asset.resources.cend(),
                                    [type](const PhotoResource& resource) { return resource.type == type; });
    if (found != asset.resources.cend()) return *found;
  }
  if (asset.resources.isEmpty()) return std::nullopt;
  return asset.resources.first();
}

QVariantMap listingItem(const PhotoAsset& asset, const PhotoResource& resource, const QDateTime& now) {
  // Seconds are cut toward zero: a static_cast of the double does exactly that.
  const auto wholeSeconds = [](double seconds) { return static_cast<qint64>(seconds); };
  QVariantMap item{
      {QStringLiteral("id"), asset.id},
      {QStringLiteral("uti"), resource.uti},
      {QStringLiteral("size"), resource.reportedSize.value_or(0)},
      {QStringLiteral("modified"),
       wholeSeconds(asset.modified.value_or(asset.created.value_or(double(now.toSecsSinceEpoch()))))},
  };
  if (!resource.filename.isEmpty()) item.insert(QStringLiteral("filename"), resource.filename);
  if (asset.created) item.insert(QStringLiteral("created"), wholeSeconds(*asset.created));
  if (resource.locallyAvailable) item.insert(QStringLiteral("local"), *resource.locallyAvailable);
  return item;
}

}  // namespace tovrin::host
