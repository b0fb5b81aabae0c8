// The values a setting read from the preferences file may hold: what the settings screen can
// choose, so that a file edited by hand or damaged cannot hand the application a number it
// was never meant to work with (a trash age that overflows the purge's arithmetic, a list of
// recent folders that fills the memory). Any thread.
#pragma once

#include <QtGlobal>

namespace tovrin::app::settings_ranges {

// Keep counts: the settings screen's stepper goes from 1 to 10.
constexpr qint64 kMinKeepCount = 1;
constexpr qint64 kMaxKeepCount = 10;
// Days before the trash empties itself, 0 meaning never; the screen offers up to 90, and a
// value kept from elsewhere may be longer, but never beyond ten years.
constexpr qint64 kMaxAutoEmptyTrashDays = 3'650;
// Recent libraries: the list shows at most 8.
constexpr qsizetype kMaxRecentLibraries = 8;
// Folders of one scan that are remembered as the last scan's roots.
constexpr qsizetype kMaxLastScanRoots = 256;

constexpr bool isKeepCount(qint64 count) { return count >= kMinKeepCount && count <= kMaxKeepCount; }
constexpr bool isAutoEmptyTrashDays(qint64 days) { return days >= 0 && days <= kMaxAutoEmptyTrashDays; }
// From 0 to 1; NaN is not.
constexpr bool isSensitivity(double sensitivity) { return sensitivity >= 0.0 && sensitivity <= 1.0; }

}  // namespace tovrin::app::settings_ranges
