// The rules by which the photo-library channel presents an asset: which of its resources
// stands for it, and the listing item ("id", "uti", "size", "modified", and "filename",
// "created", "local" and "path" when they have a value) sent for it.
#pragma once

#include <QDateTime>
#include <QVariantMap>
#include <optional>

#include "platform/photo_asset.h"

namespace tovrin::host {

// The resource that stands for `asset`: the first unedited photo (type 1), else the first
// full-size edit (type 5), else the first resource of any type; nothing without resources.
std::optional<platform::PhotoResource> originalResource(const platform::PhotoAsset& asset);

// The listing item of `asset` with its chosen `resource`. Keys without a value are left
// out, never sent as null. "size" is the reported byte count, 0 when none is reported;
// "modified" falls back to the creation date, then to `now`; seconds are cut toward zero. A
// date out of range (platform::isUnixSeconds) counts as missing. `inPlace`: the library's
// files are read where they lie, and "path" names the resource's file.
QVariantMap listingItem(const platform::PhotoAsset& asset, const platform::PhotoResource& resource,
                        const QDateTime& now, bool inPlace = false);

}  // namespace tovrin::host
