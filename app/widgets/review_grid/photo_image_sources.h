// The sources of the large photo view and their warming. A large image is cached under its
// path at full size, a placeholder (a thumbnail shown while the large image loads) under its
// path at 480 px wide; the view and the warming use the same keys, so a warmed entry is reused.
// RAW files show their embedded preview, which the analysis library extracts only when the
// large view is built: warming never asks for it and never reads a RAW file whole.
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QStringView>

#include "bridge/records.h"
#include "widgets/review_grid/image_cache.h"

namespace tovrin::app {

class ImageLoader;

inline constexpr int kPlaceholderWidth = 480;

// The file at full resolution.
inline ImageKey fullImageKey(const QString& path) { return {path, 0}; }
// The file decoded 480 px wide (for thumbnails shown as placeholders).
inline ImageKey placeholderImageKey(const QString& path) { return {path, kPlaceholderWidth}; }

// The lower-cased extension is one of .nef .cr2 .arw .dng .rw2 .orf .pef .raf .cr3. Thread-safe.
bool isRawExtension(QStringView path);

// Warms the images the large view of `photo` will show: its thumbnail as a placeholder and,
// when `full` is set, the photo itself at full size when it is no RAW file and exists (checked
// off the UI thread). Errors are ignored. Keeps the last few warmed keys wanted from `loader`.
QCoro::Task<> precachePhotoForDisplay(bridge::PhotoDto photo, bool full, ImageLoader& loader);
QCoro::Task<> precachePhotoForDisplay(bridge::PhotoDto photo, bool full);

}  // namespace tovrin::app
